#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

// A value between minValue and maxValue that the player can drag.
// The value is kept clamped; a range with maxValue < minValue reads as minValue.
class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    bool interactable = true;
    // Called with the new value whenever SetValue changes it.
    Signal<float> onValueChanged;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;

    float value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // Where the value lies in the range, 0..1.
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    // Applies the pointer's position along the slider's width (0..1) when interactable.
    void DragTo(float t);

private:
    float Clamped(float v) const;
    float value_ = 0;
};
