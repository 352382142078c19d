#pragma once
#include "platform/engine/Component.h"

// Places one copy of a character template here when it starts. The copy is made a child
// of this object, so hiding this object (a cleared wave) hides its character too; an
// object authored hidden places its character when it is first shown.
class SpawnNPC : public Component {
public:
    Ref<GameObject> npcObj;  // the template to copy; may be empty

    void Fields(FieldVisitor& v) override { v.Field("npcObj", npcObj); }
    void OnStart() override;
};
