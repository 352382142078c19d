#pragma once
#include "platform/engine/Component.h"
#include "platform/math/MathTypes.h"

// Lines up the buttons a window spawns under this object: the n-th live child's layout
// offset becomes first + n * step (reference pixels), every frame (a handful of children).
class StackLayout : public Component {
public:
    Vec2 first{0, 0};
    Vec2 step{0, -90};

    void Fields(FieldVisitor& v) override;
    void OnLateUpdate() override;
    // Places the live children now.
    void Arrange();
};
