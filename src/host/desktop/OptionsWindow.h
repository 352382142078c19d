#pragma once
#include <SDL.h>
#include <imgui.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "host/desktop/DesktopOptions.h"
#include "host/desktop/KeyBindings.h"
#include "host/desktop/PadBindings.h"
#include "platform/math/MathTypes.h"

class UiFonts;

// The options window, drawn with Dear ImGui over the game in the look of the game's own
// windows (navy panel, gold frame and title, blue buttons), sized by the UI scale in full
// (RectLayout::DialogScale) and kept inside the screen.
// One scrolling list in sections: mouse (sensitivity, the scoped one, field of view, invert
// Y, the scope button, automatic fire), controller (look sensitivity, invert Y, dead zone),
// sound (master, music, effects, mute when unfocused), display (window mode, the display's
// own resolutions, brightness, sun shadows, vsync, frame cap), interface (UI scale), combat view
// (crosshair, colour-blind markers) and keys: every action by its name in play order with a
// primary and a secondary input (click one, then press a key, mouse button or turn the
// wheel; Escape keeps it, Backspace clears it; a key given to two actions shows in red),
// then controller buttons: the actions a controller button or trigger can take, each with
// its input (use one, then press the controller's button; B keeps it).
// The wheel scrolls it. A controller steers it through ImGui's navigation: the d-pad or the
// left stick moves from control to control and the list scrolls to keep it in sight, A uses
// it (a slider then takes left and right until A or B), B backs out of an open list or
// slider, else closes the window.
class OptionsWindow {
public:
    // Choices the command line made for this run over the saved ones: their rows show the
    // value in force, greyed, and say which flag set it, so nothing changed there is lost.
    struct Forced {
        std::optional<int> shadows;       // DesktopOptions::Values::shadows
        std::optional<int> uiScale;       // percent
        std::optional<int> renderScale;   // percent
        std::optional<int> drawDistance;  // metres
    };

    bool open() const { return open_; }
    void Open(const DesktopOptions::Values& values, const Forced& forced = {});
    void Close();
    // While an input waits for its new key, takes the key, mouse press or wheel turn; takes
    // the controllers' buttons and left stick for the navigation. True when the event was used
    // (nothing else should see it).
    bool Capture(const SDL_Event& event);
    // Draws it when open; true when the values changed (see values()). `bindings` and `pads`
    // are the effective ones, shown and checked for conflicts.
    bool Draw(const KeyBindings& bindings, const PadBindings& pads, const UiFonts& fonts);
    const DesktopOptions::Values& values() const { return values_; }
    // What the controllers hold, as ImGui's navigation inputs (for ImGuiLayer::BeginFrame).
    const float* navInputs() const { return nav_.data(); }
    // Starts waiting for a new input for `button`'s input `slot` (0 primary, 1 secondary),
    // as a click on it does; the next key, mouse press or wheel turn Capture takes fills it.
    void WaitForInput(const KeyBindings& bindings, const std::string& button, size_t slot);
    // The same for `action`'s controller input, which the next controller button or pulled
    // trigger Capture takes fills.
    void WaitForPad(const std::string& action);
    // Where the window sits on a screen of `screenSize` pixels (from the bottom-left corner).
    static Rect Frame(Vec2 screenSize);

private:
    static constexpr size_t kPadSlot = 2;
    struct Mode {
        int width, height;
    };
    bool DrawMouse();
    bool DrawGamepad();
    bool DrawSound();
    bool DrawDisplay();
    bool DrawShadows();
    bool DrawWholeSlider(const char* label, int& value, int min, int max, const char* format,
                         const std::optional<int>& forced, const char* flag);
    bool DrawInterface();
    bool DrawCombat();
    bool DrawKeys(const KeyBindings& bindings);
    bool DrawPads(const PadBindings& pads);
    // While a controller input is awaited: a controller's button or trigger fills it.
    bool CapturePad(const SDL_Event& event);
    // The slot button of `button`'s input `slot` (0 primary, 1 secondary).
    void DrawSlot(const KeyBindings& bindings, const std::string& button, size_t slot, bool conflicting);
    // Puts `input` (empty: none) into the waiting slot.
    void Bind(const std::string& input);
    // A controller's button or left stick, for the navigation.
    bool Navigate(const SDL_Event& event);

    bool open_ = false;
    DesktopOptions::Values values_;
    Forced forced_;
    std::vector<Mode> modes_;          // the display's, largest first
    std::string binding_;              // the action waiting for its input
    size_t slot_ = 0;                  // which of its inputs (kPadSlot: its controller input)
    std::vector<std::string> inputs_;  // its saved inputs when the wait began
    bool changed_ = false;
    std::array<float, ImGuiNavInput_COUNT> nav_{};
    float scale_ = 1;  // the dialog scale of the last frame
};
