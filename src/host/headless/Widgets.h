#pragma once
#include <string>

class Button;
class Engine;
class GameObject;

// The widgets a player sees and presses, found by object path ("Win/Panel/btnPlay").
// Shared by the script runner and the autoplay bot so both press buttons the same way.
class Widgets {
public:
    // What is at `path` when no active object is: "no object at ..." or "the object at ... inactive".
    static std::string Missing(Engine& engine, const std::string& path);
    // The button at `path` when a player could press it now (shown, enabled, interactable), else null.
    static Button* Pressable(const std::string& path);
    // Clicks the button at `path` as a player would. Empty when it took the click, else
    // what was found instead ("an object without a Button", "its Button disabled", ...).
    static std::string Click(Engine& engine, const std::string& path);

private:
    // The object at `path` whether active or not (GameObject::Find sees active ones only).
    static GameObject* FindIncludingInactive(Engine& engine, const std::string& path);
};
