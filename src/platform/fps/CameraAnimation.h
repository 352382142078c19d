#pragma once
#include "platform/engine/Component.h"
#include "platform/math/MathTypes.h"

class PlayerWalker;

// The walking bob of the view and weapon, on the camera rig: a position offset
// (camPosAnim, metres before the sights' bob factors) and an angle offset (camAngleAnim,
// degrees) that swing with the player's steps and settle when the player stops.
class CameraAnimation : public Component {
public:
    Ref<PlayerWalker> walker;  // found above the rig, or in the scene, when not set
    float bobSpeed = 9;        // radians of step phase per second while walking
    float sprintFactor = 1.4f;
    Vec3 positionAmount{0.04f, 0.03f, 0};
    Vec3 angleAmount{0.3f, 0.2f, 0.4f};
    float settleSpeed = 4;  // weight per second

    Vec3 camPosAnim{0, 0, 0};
    Vec3 camAngleAnim{0, 0, 0};

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnUpdate() override;

private:
    float phase_ = 0;
    float weight_ = 0;
};
