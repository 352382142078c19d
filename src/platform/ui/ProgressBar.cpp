/*
 * Holds a bar's fill level and clamps it on both ways in: OnCreate for the authored value,
 * SetValue at run time.
 */
#include "platform/ui/ProgressBar.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/math/Math.h"

SNIPER_COMPONENT(ProgressBar)

void ProgressBar::Fields(FieldVisitor& v) {
    v.Field("value", value_);
    v.Field("fillColor", fillColor);
    v.Field("backgroundColor", backgroundColor);
}

void ProgressBar::OnCreate() { value_ = Math::Clamp01(value_); }

void ProgressBar::SetValue(float value) { value_ = Math::Clamp01(value); }
