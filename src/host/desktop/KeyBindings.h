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
// turns them into the movement axes), "ToggleCamera" = V (third-person view).
class KeyBindings {
public:
    struct Binding {
        std::string button;  // virtual button name
        SDL_Keycode key = SDLK_UNKNOWN;
        int mouseButton = 0;  // SDL_BUTTON_LEFT..., 0 for a key binding
    };

    static KeyBindings Defaults();
    // Defaults overridden by `table` (may be null). Unusable entries are reported in
    // `warnings` (one line each, naming the entry) and leave that button's defaults.
    static KeyBindings FromSettings(const nlohmann::json* table, std::vector<std::string>& warnings);

    const std::vector<Binding>& bindings() const { return bindings_; }

private:
    void Replace(const std::string& button, std::vector<Binding> inputs);
    std::vector<Binding> bindings_;
};
