#pragma once
#include <SDL.h>

#include <vector>

#include "host/desktop/PadBindings.h"
#include "platform/math/MathTypes.h"

class WidgetRenderer;

// Game controllers through SDL's game-controller API, in the input layer's terms: the
// left stick walks ("Horizontal" / "Vertical"), the right stick looks, the buttons and
// triggers press the actions of the player's PadBindings (by default the right trigger
// fires, the left one raises the scope, X reloads, Y changes weapon), Start and B are
// "Back" (pause, and back out of windows). In the windows the d-pad moves the pointer from
// button to button and A clicks the one it is on.
class Gamepad {
public:
    static constexpr float kDeadZone = 0.2f;     // of full tilt, ignored (the options' default)
    static constexpr float kLookPerSecond = 40;  // look axis units per second at full tilt

    Gamepad() = default;
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Takes a controller event; false for any other. `drawable` is the drawable size in
    // pixels, `pointScale` the drawable pixels per window point.
    bool Handle(const SDL_Event& event, const WidgetRenderer& widgets, SDL_Window* window, Vec2 drawable,
                float pointScale);
    // Once per frame before the step: the right stick's turn over `seconds`, times `scale`.
    void Look(float seconds, float scale, bool invertY) const;
    // Lets go of everything (focus lost, controller gone).
    void ReleaseAll();
    // The share of a stick's travel that does nothing (the player's option).
    void SetDeadZone(float share) { deadZone_ = share; }
    // The actions the buttons and triggers press; what was held is let go first.
    void SetBindings(const PadBindings& bindings);

private:
    float deadZone_ = kDeadZone;
    void OnButton(Uint8 button, bool down, const WidgetRenderer& widgets, SDL_Window* window, Vec2 drawable,
                  float pointScale);
    void OnAxis(Uint8 axis, float value);
    float Tilt(Sint16 raw) const;
    void Trigger(int axis, float value);
    // Presses or lets go of every action bound to `input`.
    void Press(PadBindings::Input input, bool down) const;

    std::vector<SDL_GameController*> open_;
    PadBindings bindings_ = PadBindings::Defaults();
    Vec2 look_{0, 0};
    Vec2 move_{0, 0};
    bool leftTrigger_ = false, rightTrigger_ = false;
};
