/*
 * Keeps a value inside a range and reports changes to it. DragTo and SetNormalizedValue both end
 * in SetValue, the one path that notifies listeners.
 */
#include "platform/ui/Slider.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/math/Math.h"

SNIPER_COMPONENT(Slider)

void Slider::Fields(FieldVisitor& v) {
    v.Field("value", value_);
    v.Field("minValue", minValue);
    v.Field("maxValue", maxValue);
    v.Field("interactable", interactable);
}

// Authored values arrive unchecked; bring the value into range once they are set.
void Slider::OnCreate() { value_ = Clamped(value_); }

float Slider::Clamped(float v) const {
    if (maxValue < minValue) return minValue;
    return Math::Clamp(v, minValue, maxValue);
}

void Slider::SetValue(float value) {
    const float clamped = Clamped(value);
    // Compared after clamping, so pushing past the end of the range again notifies nobody.
    if (clamped == value_) return;
    value_ = clamped;
    onValueChanged.Notify(value_);
}

void Slider::SetValueWithoutNotify(float value) { value_ = Clamped(value); }

float Slider::normalizedValue() const {
    if (maxValue <= minValue) return 0;
    // Clamped again because the public limits may have changed since the value was set. In a range
    // of 2..10 a value of 4 gives 0.25.
    return (Clamped(value_) - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Math::LerpUnclamped(minValue, maxValue, Math::Clamp01(t)));
}

void Slider::DragTo(float t) {
    if (interactable && isActiveAndEnabled()) SetNormalizedValue(t);
}
