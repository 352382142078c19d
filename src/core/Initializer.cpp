/*
 * Removal happens at creation and spawning at start, so the lookup by name runs before this
 * component's own copy exists and cannot destroy it.
 */
#include "core/Initializer.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

SNIPER_COMPONENT(Initializer)

void Initializer::OnCreate() {
    ins = this;
    if (GameObject* old = GameObject::Find(kMainParentName)) GameObject::Destroy(old);
}

void Initializer::OnStart() {
    if (!mainParent) {
        Log::Warning("Initializer on '" + gameObject()->name +
                     "' has no mainParent template set: no MainParent is created.");
        return;
    }
    GameObject::Spawn(*mainParent)->name = kMainParentName;
}
