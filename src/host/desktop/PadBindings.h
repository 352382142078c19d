#pragma once
#include <SDL.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Which controller button or trigger presses which of the player's actions in play. The
// left stick walks and the right one looks, B and Start are "Back" (pause, and back out
// of windows) and A clicks in the windows: those stay as they are. The player's choices
// live in options.json's "padButtons": an action's button name to one input's name
// ("X", "Left Trigger", "" for none); actions it does not name keep their defaults.
class PadBindings {
public:
    // One controller input: a button (SDL_GameControllerButton) or a trigger (its axis).
    struct Input {
        int button = SDL_CONTROLLER_BUTTON_INVALID;
        int trigger = SDL_CONTROLLER_AXIS_INVALID;
        bool None() const {
            return button == SDL_CONTROLLER_BUTTON_INVALID && trigger == SDL_CONTROLLER_AXIS_INVALID;
        }
        bool operator==(const Input&) const = default;
    };
    struct Binding {
        std::string action;  // the virtual button it presses
        Input input;
    };
    static constexpr float kTriggerDown = 0.5f;  // of full pull

    // Fire on the right trigger, the scope on the left, X reloads, Y changes weapon, the
    // left stick's click holds breath and the right one's turns the third-person view.
    static PadBindings Defaults();
    // The defaults with the actions `table` names (may be null) on its inputs; an entry
    // that names no action or no input is reported in `warnings` and leaves that default.
    static PadBindings FromOptions(const nlohmann::json* table, const std::string& source,
                                   std::vector<std::string>& warnings);

    // Every action the player can move, in play order.
    const std::vector<Binding>& bindings() const { return bindings_; }
    Input InputOf(const std::string& action) const;
    // An input's name as saved and shown; "" for none.
    static std::string Name(Input input);
    // Parses a saved name ("" is none); false when it names no input the player may bind.
    static bool Parse(const std::string& name, Input& out);
    // The input a controller event gives the player to bind (a button pressed, a trigger
    // pulled past half); none for anything else, B and Start included.
    static Input FromEvent(const SDL_Event& event);
    // Whether another action has the same input as `action`.
    bool Shared(const std::string& action) const;

private:
    std::vector<Binding> bindings_;
};
