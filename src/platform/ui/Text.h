#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/math/MathTypes.h"

enum class TextAlignment { Left, Center, Right };
SNIPER_ENUM_NAMES(TextAlignment, "Left", "Center", "Right")

// A text label drawn inside its widget rectangle, vertically centred.
class Text : public Component {
public:
    std::string text;
    float fontSize = 24;  // reference pixels
    Color color{0, 0, 0, 1};
    TextAlignment alignment = TextAlignment::Left;

    void Fields(FieldVisitor& v) override;
};
