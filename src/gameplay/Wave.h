#pragma once
#include <string>
#include <vector>

#include "platform/engine/Fields.h"
#include "platform/engine/Ref.h"

class GameObject;

// One wave of a level: the characters the designer placed for it, released together.
// Its size is the number of entries.
struct Wave {
    std::string name;  // designer's label
    std::vector<Ref<GameObject>> enemies;

    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("enemies", enemies);
    }
    int32_t size() const { return static_cast<int32_t>(enemies.size()); }
};
