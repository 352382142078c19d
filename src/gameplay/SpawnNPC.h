#pragma once
#include "platform/engine/Component.h"

// Places one copy of a character template here when it starts; an object authored hidden
// places its character when it is first shown. The copy goes beside this object, not
// under it: hiding a cleared wave's spawn points must leave the bodies where they fell
// (their own damage component removes them later).
class SpawnNPC : public Component {
public:
    Ref<GameObject> npcObj;  // the template to copy; may be empty
    Ref<GameObject> placed;  // the copy placed; null before the start and once it is gone

    void Fields(FieldVisitor& v) override { v.Field("npcObj", npcObj); }
    void OnStart() override;
};
