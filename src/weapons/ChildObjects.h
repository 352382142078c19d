#pragma once
class GameObject;
class Button;

// Helpers for the windows' spawned rows of buttons.
class ChildObjects {
public:
    // Destroys every child of `parent` (none when parent is null).
    static void DestroyAll(GameObject* parent);
    // Shows or hides `object` when it is set.
    static void Show(GameObject* object, bool shown);
    // The button on `object` or its children (inactive ones too), or null.
    static Button* ButtonOf(GameObject* object);
};
