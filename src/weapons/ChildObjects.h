#pragma once
#include <cstddef>

class GameObject;
class Button;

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
};
