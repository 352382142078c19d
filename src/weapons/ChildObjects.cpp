#include "weapons/ChildObjects.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

void ChildObjects::DestroyAll(GameObject* parent) {
    if (!parent) return;
    Transform& t = parent->transform();
    for (size_t i = 0; i < t.childCount(); ++i) GameObject::Destroy(t.GetChild(i)->gameObject());
}

void ChildObjects::Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void ChildObjects::NameByIndex(GameObject* spawned, size_t index) {
    if (spawned) spawned->name += std::to_string(index);
}

Button* ChildObjects::ButtonOf(GameObject* object) {
    return object ? object->GetComponentInChildren<Button>(true) : nullptr;
}
