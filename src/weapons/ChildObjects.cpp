/*
 * Builds and looks after the rows of buttons that windows spawn from a template. SpawnRow does the
 * main work and leaves the contents of each entry to its caller's callback, while the small
 * helpers accept a null object and then do nothing.
 */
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

std::vector<Ref<GameObject>> ChildObjects::SpawnRow(const Ref<GameObject>& rowTemplate, GameObject* parent,
                                                    size_t count,
                                                    const std::function<void(size_t, GameObject&)>& fill) {
    // Sized up front, so the result has count entries, all null, even when the template is
    // missing.
    std::vector<Ref<GameObject>> row(count);
    if (!rowTemplate) return row;
    for (size_t i = 0; i < count; ++i) {
        GameObject* button = GameObject::Spawn(*rowTemplate, parent ? &parent->transform() : nullptr);
        // Named and stored before fill runs, so the callback already sees the final name, such as
        // the template's name followed by 2 for the third entry.
        NameByIndex(button, i);
        row[i] = button;
        fill(i, *button);
    }
    return row;
}

void ChildObjects::OnClick(GameObject& button, Component* owner, std::function<void()> onClick) {
    if (Button* click = ButtonOf(&button)) click->AddListener(owner, std::move(onClick));
}
