/*
 * Polls the label each frame and sets the bar only when the text differs from the last one drawn.
 */
#include "weapons/StatBar.h"

#include <cstdlib>

#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/ProgressBar.h"

SNIPER_COMPONENT(StatBar)

void StatBar::Fields(FieldVisitor& v) {
    v.Field("label", label);
    v.Field("maxValue", maxValue);
}

void StatBar::OnLateUpdate() {
    if (!label || (!first_ && label->text == shown_)) return;
    ProgressBar* bar = gameObject()->GetComponent<ProgressBar>();
    // Returning before the text is remembered means a bar added later still gets its value.
    if (!bar) return;
    first_ = false;
    shown_ = label->text;
    const float value = std::strtof(shown_.c_str(), nullptr);
    bar->SetValue(maxValue > 0 ? value / maxValue : 0);
}
