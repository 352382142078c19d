#pragma once
#include "platform/engine/Component.h"
#include "platform/math/MathTypes.h"

class Camera;
class PlayerCharacter;

// Places the current weapon at the hip or at the sights and sets the view's field of
// view, and holds the bob and roll settings the player's view camera reads. On the
// player object. Positions are the weapon object's local position, metres.
class IronSights : public Component {
public:
    Ref<Camera> WeapCameraObj;  // camera that draws the held weapon
    Vec3 hipPosition{0.2f, -0.2f, 0.4f};
    Vec3 zoomPosition{0, -0.1f, 0.3f};
    float zoomSpeed = 10;   // approach rate per second
    float defaultFOV = 60;  // degrees, while not zoomed

    // Bob and roll settings of the view.
    Vec3 camPositionBobAmt{1, 1, 1};
    Vec3 camAngleBobAmt{1, 1, 1};
    float rollReturnSpeed = 4, rollReturnSpeedSwim = 2;
    float sprintStrafeRoll = 2, walkStrafeRoll = 1;
    float lookRoll = 1, btLookRoll = 1, swimLookRoll = 1;

    // State.
    bool reloading = false;  // the current weapon is reloading
    float side = 0;          // -1..1, sideways look motion (rolls the view)
    float raise_ = 0;        // -1..1, vertical look motion
    float jumpAmt = 0;       // landing dip passed to the weapon, metres

    void Fields(FieldVisitor& v) override;
    void OnUpdate() override;

private:
    void PlaceWeapon(const PlayerCharacter& player, float dt);
    void SetViewFov(const PlayerCharacter& player, float dt);
};
