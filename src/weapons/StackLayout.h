#pragma once
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/math/MathTypes.h"

// Lines up the buttons a window spawns under this object: the n-th live child's layout
// offset becomes first + n * step (reference pixels), every frame (a handful of children).
// With perRow above 0 the line wraps: child n goes to first + (n % perRow) * step +
// (n / perRow) * rowStep.
class StackLayout : public Component {
public:
    Vec2 first{0, 0};
    Vec2 step{0, -90};
    int32_t perRow = 0;  // 0: one line
    Vec2 rowStep{0, -160};

    void Fields(FieldVisitor& v) override;
    void OnLateUpdate() override;
    // Places the live children now.
    void Arrange();
};
