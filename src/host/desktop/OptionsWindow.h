#pragma once
#include <SDL.h>

#include <string>

#include "host/desktop/DesktopOptions.h"
#include "host/desktop/KeyBindings.h"

struct ImFont;

// The options window, drawn with Dear ImGui over the game: mouse look (sensitivity, the
// scoped one, invert Y), the scope button, key bindings (click an action's keys, then
// press the new key or mouse button; Escape keeps the old ones; conflicts in red),
// music and effects volume, window mode, resolution and vsync.
class OptionsWindow {
public:
    // The font size the window's layout is made for; a larger font scales it up.
    static constexpr float kBaseFontPixels = 18;

    bool open() const { return open_; }
    void Open(const DesktopOptions::Values& values);
    void Close();
    // While an action waits for its new key, takes the key or mouse press. True when the
    // event was used (nothing else should see it).
    bool Capture(const SDL_Event& event);
    // Draws it when open; true when the values changed (see values()). `bindings` are the
    // effective ones, shown and checked for conflicts; `font` sets the window's scale.
    bool Draw(const KeyBindings& bindings, ImFont* font);
    const DesktopOptions::Values& values() const { return values_; }

private:
    bool DrawLook();
    bool DrawKeys(const KeyBindings& bindings);
    bool DrawSound();
    bool DrawWindow();

    bool open_ = false;
    DesktopOptions::Values values_;
    std::string binding_;  // the action waiting for its key
    bool changed_ = false;
};
