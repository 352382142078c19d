#pragma once
#include <string_view>

#include "platform/math/MathTypes.h"

class GameObject;

// The touch-input layer: named virtual buttons, named axes and the pointer.
//
// Frame contract: the host (or the script runner) reports input before Engine::Step,
// game code reads it during Step, and the host calls Input::EndFrame() right after Step.
// So a button's down and up edges are visible for exactly the one frame that follows the
// change, and per-frame axis deltas (mouse motion, scroll wheel) for exactly one frame.
// A press and a release reported before the same frame show both edges in that frame.
//
// Names are interned on first set: reading never allocates, and a name never set reads
// as released / 0. At most MaxNames buttons and MaxNames axes; further names are ignored
// (with a warning once). The state belongs to the current engine: a new engine starts
// with every name forgotten and the pointer up.
class Input {
public:
    static constexpr int kMaxNames = 64;

    // --- Game side ---
    // Went down since the previous frame.
    static bool GetButtonDown(std::string_view name);
    // Is held down.
    static bool GetButton(std::string_view name);
    // Went up since the previous frame.
    static bool GetButtonUp(std::string_view name);
    // Held value plus this frame's delta; 0 when untouched ("Mouse X", "Mouse Y",
    // "Mouse Scroll Wheel", "Zoom" or any other name).
    static float GetAxis(std::string_view name);
    // Screen pixels from the bottom-left corner.
    static Vec2 pointerPosition();
    // Is the pointer held down (over anything)?
    static bool pointerHeld();
    // The object the held pointer went down on, or null.
    static GameObject* pointerPressedObject();

    // --- Host side ---
    static void SetButton(std::string_view name, bool down);
    // A value that holds until set again (a stick, a held zoom control).
    static void SetAxis(std::string_view name, float value);
    // Motion during this frame (mouse deltas, scroll wheel); summed, cleared by EndFrame.
    static void AddAxisDelta(std::string_view name, float delta);
    // The pointer moved to position; drags the pressed object's handler by the motion.
    static void MovePointer(Vec2 position);
    // The pointer went down at position over target (null: over nothing).
    static void PressPointer(Vec2 position, GameObject* target);
    // The pointer went up at position over target; a click when it is over the object it
    // went down on.
    static void ReleasePointer(Vec2 position, GameObject* target);
    // Clears this frame's edges and axis deltas.
    static void EndFrame();
};
