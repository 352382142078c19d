#pragma once
#include <string>

#include "platform/engine/Fields.h"

// One line of a dialogue: who says it and what.
struct DialogueLine {
    std::string speaker;
    std::string text;

    void Fields(FieldVisitor& v) {
        v.Field("speaker", speaker);
        v.Field("text", text);
    }
};
