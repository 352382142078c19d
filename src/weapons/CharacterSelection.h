#pragma once
#include <vector>

#include "platform/engine/Fields.h"
#include "weapons/Characters.h"

// The authored character list, in display order (data asset).
class CharacterSelection {
public:
    std::vector<Characters> characters;

    void Fields(FieldVisitor& v) { v.Field("characters", characters); }
};
