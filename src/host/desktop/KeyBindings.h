#pragma once
#include <SDL.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Which keys, mouse buttons and wheel turns press which named virtual buttons. Keys are
// physical positions (scancodes), so W A S D walk on any layout; the tables show the
// label the player's layout gives the key. Read from the "keyBindings" object of
// settings.json: a virtual button name to a list of inputs, each a key name as on a US
// layout ("Z", "Escape", "Left Shift"), "Mouse Left" / "Mouse Right" / "Mouse Middle" /
// "Mouse 4" / "Mouse 5", or "Wheel Up" / "Wheel Down". The first input of a button is its
// primary one, the second its secondary. Buttons the file does not name keep their defaults:
// "Fire" = Mouse Left, "Zoom" = Mouse Right or Z, "Reload" = R, "GunChange" = Q, "Back" = Escape,
// "MoveForward" / "MoveBack" / "MoveLeft" / "MoveRight" = W / S / A / D (the input mapper
// turns them into the movement axes), "ToggleCamera" = V (third-person view), "HoldBreath" =
// Left Shift (steadies the scope).
class KeyBindings {
public:
    struct Binding {
        std::string button;  // virtual button name
        SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
        int mouseButton = 0;  // SDL_BUTTON_LEFT..., 0 for a key or the wheel
        int wheel = 0;        // 1 a turn up, -1 down, 0 for a key or a mouse button

        bool SameInput(const Binding& o) const {
            return scancode == o.scancode && mouseButton == o.mouseButton && wheel == o.wheel;
        }
    };
    // A player's action in the options' key table: its button and its label.
    struct Action {
        const char* button;
        const char* label;
    };
    // The game's actions in the order a player meets them.
    static const std::vector<Action>& Actions();
    // The label of `button`, or the button's own name when the game has no label for it.
    static std::string LabelOf(const std::string& button);

    // Two buttons sharing one input.
    struct Conflict {
        std::string input;  // its name, as in the tables
        std::string first, second;
    };

    static KeyBindings Defaults();
    // Defaults overridden by `table` (may be null). Unusable entries are reported in
    // `warnings` (one line each, naming the entry) and leave that button's defaults.
    static KeyBindings FromSettings(const nlohmann::json* table, std::vector<std::string>& warnings);
    // The buttons `table` names take its inputs; `source` ("options.json: keys") starts
    // each warning, as in FromSettings.
    void Override(const nlohmann::json* table, const std::string& source, std::vector<std::string>& warnings);

    const std::vector<Binding>& bindings() const { return bindings_; }
    // The button names, each once, in binding order.
    std::vector<std::string> Buttons() const;
    // The names of the inputs bound to `button` ("Mouse Right", "Z").
    std::vector<std::string> InputsOf(const std::string& button) const;
    // An input's name as saved (a key as on a US layout), or "" when it has none.
    static std::string InputName(const Binding& binding);
    // An input's name as shown: a key by the label the player's layout gives it.
    static std::string DisplayName(const Binding& binding);
    // Parses one saved input name; false when it names no input.
    static bool ParseInput(const std::string& name, Binding& out);
    // The inputs of `button`, primary first.
    std::vector<Binding> BindingsOf(const std::string& button) const;
    std::vector<Conflict> Conflicts() const;

private:
    void Replace(const std::string& button, std::vector<Binding> inputs);
    std::vector<Binding> bindings_;
};
