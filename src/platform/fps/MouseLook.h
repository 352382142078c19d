#pragma once
#include "platform/engine/Component.h"
#include "platform/math/MathTypes.h"

class PlayerCharacter;

// Turns the view from the look axes, on the camera rig: yaw turns the player object,
// pitch (clamped) tips the rig. Recoil kicks add to the angles and wear off; the scope's
// sway (set from outside each frame) adds to them too. In third
// person the view camera places the rig itself; this component then only keeps the
// angles (and turns the player unless the camera is orbiting idly).
class MouseLook : public Component {
public:
    Ref<PlayerCharacter> player;  // the player's main component; found above the rig when not set
    float sensitivityX = 3, sensitivityY = 3;  // degrees per axis unit
    // Pitch limits, degrees: as far as the view camera's own limit (85), so the foot of
    // the player's building is in reach.
    float minimumY = -85, maximumY = 85;
    float recoilRecoverySpeed = 6;  // degrees per second

    // State, in degrees.
    float rotationX = 0, rotationY = 0;  // yaw, pitch (up is positive)
    float recoilX = 0, recoilY = 0;
    float swayX = 0, swayY = 0;
    float horizontalDelta = 0;  // yaw change of this frame
    float playerMovedTime = -10;
    bool thirdPerson = false;
    bool tpIdleCamRotate = false;
    Quat xQuaternion{1, 0, 0, 0}, yQuaternion{1, 0, 0, 0};
    Quat originalRotation{1, 0, 0, 0};

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnUpdate() override;

    // A kick of `scale` times the given degrees; it wears off over the same time as a
    // full one (an aimed view's kick is a share of it that stays the same share of the view).
    void AddRecoil(float vertical, float horizontal, float scale = 1);

private:
    void FollowOutsideTurn();

    float recoilScale_ = 1;  // of the latest kick
    // The player's rotation as this component last set it; anything else means the
    // player was turned from outside (placed at a level start), and the yaw follows.
    Quat appliedTurn_{1, 0, 0, 0};
    bool turnApplied_ = false;
};
