#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class GameObject;

// Gives each scene that holds one a fresh "MainParent": when created it destroys the
// one left over from the previous scene, and before its first frame it spawns a copy
// of the `mainParent` template under that name.
class Initializer : public Component {
public:
    static constexpr const char* kMainParentName = "MainParent";

    Ref<GameObject> mainParent;          // authored template
    static inline Ref<Initializer> ins;  // the most recently created one

    void Fields(FieldVisitor& v) override { v.Field("mainParent", mainParent); }
    void OnCreate() override;
    void OnStart() override;
};
