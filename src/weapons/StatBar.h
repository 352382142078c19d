#pragma once
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

// Draws a statistic label's number as a bar: the ProgressBar on this object shows the
// label's value over maxValue. Follows the label whenever its text changes.
class StatBar : public Component {
public:
    Ref<Text> label;
    float maxValue = 100;

    void Fields(FieldVisitor& v) override;
    void OnLateUpdate() override;

private:
    std::string shown_;
    bool first_ = true;
};
