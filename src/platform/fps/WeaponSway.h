#pragma once
#include "platform/engine/Component.h"
#include "platform/math/MathTypes.h"

// Lets the weapon root lag behind the view's turns, on the weapon root. Offsets in
// metres from the root's authored local position; switching the component off puts
// the root back.
class WeaponSway : public Component {
public:
    float swayAmount = 0.01f;  // metres per look-axis unit
    float maxSway = 0.05f;     // metres
    float smoothSpeed = 6;     // approach rate per second

    float localSide = 0, localRaise = 0;  // current offsets

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    Vec3 restPosition_{0, 0, 0};
};
