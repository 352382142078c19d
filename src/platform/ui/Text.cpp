/*
 * Lists a label's text, font size, colour and alignment as authored fields.
 */
#include "platform/ui/Text.h"

#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(Text)

void Text::Fields(FieldVisitor& v) {
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("color", color);
    v.Field("alignment", alignment);
}
