#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/engine/Ref.h"

class GameObject;
class Button;
class Component;

// Helpers for the windows' spawned rows of buttons.
class ChildObjects {
public:
    // Destroys every child of `parent` (none when parent is null).
    static void DestroyAll(GameObject* parent);
    // Shows or hides `object` when it is set.
    static void Show(GameObject* object, bool shown);
    // Names a spawned row entry after its template and its index ("WeaponListButton2"),
    // so each can be told apart (and clicked by scripts).
    static void NameByIndex(GameObject* spawned, size_t index);
    // The button on `object` or its children (inactive ones too), or null.
    static Button* ButtonOf(GameObject* object);
    // Spawns `count` copies of `rowTemplate` under `parent` (the scene root when null),
    // names each by its index and hands it to `fill(index, button)`. Returns the buttons;
    // without a template nothing spawns and every entry is null.
    static std::vector<Ref<GameObject>> SpawnRow(const Ref<GameObject>& rowTemplate, GameObject* parent,
                                                 size_t count,
                                                 const std::function<void(size_t, GameObject&)>& fill);
    // Binds the click of `button`'s button (see ButtonOf), when it has one, to `onClick`.
    static void OnClick(GameObject& button, Component* owner, std::function<void()> onClick);
};
