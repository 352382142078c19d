#pragma once
#include <SDL.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Which keys and mouse buttons press which named virtual buttons. Read from the
// "keyBindings" object of settings.json: a virtual button name to a list of inputs, each
// an SDL key name ("Z", "Escape", "Left Shift") or "Mouse Left" / "Mouse Right" /
// "Mouse Middle". Buttons the file does not name keep their defaults:
// "Fire" = Mouse Left, "Zoom" = Mouse Right or Z, "Reload" = R, "GunChange" = Q, "Back" = Escape,
// "MoveForward" / "MoveBack" / "MoveLeft" / "MoveRight" = W / S / A / D (the input mapper
// turns them into the movement axes), "ToggleCamera" = V (third-person view), "HoldBreath" =
// Left Shift (steadies the scope).
class KeyBindings {
public:
    struct Binding {
        std::string button;  // virtual button name
        SDL_Keycode key = SDLK_UNKNOWN;
        int mouseButton = 0;  // SDL_BUTTON_LEFT..., 0 for a key binding
    };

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
    // An input's name for the tables, or "" when it has none.
    static std::string InputName(const Binding& binding);
    std::vector<Conflict> Conflicts() const;

private:
    void Replace(const std::string& button, std::vector<Binding> inputs);
    std::vector<Binding> bindings_;
};
