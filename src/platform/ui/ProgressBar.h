#pragma once
#include "platform/engine/Component.h"
#include "platform/math/MathTypes.h"

// A non-interactive bar filled left to right by value (0..1, kept clamped).
class ProgressBar : public Component {
public:
    Color fillColor{0.25f, 0.75f, 0.3f, 1};
    Color backgroundColor{0.1f, 0.1f, 0.1f, 0.8f};

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;

    float value() const { return value_; }
    void SetValue(float value);

private:
    float value_ = 0;
};
