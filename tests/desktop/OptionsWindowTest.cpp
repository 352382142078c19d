#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/desktop/OptionsWindow.h"

namespace {

SDL_Event KeyDown(SDL_Scancode scancode, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    return e;
}

// A new input goes into the slot the player chose; the action's other input stays, so
// giving the scope's second key away keeps the right mouse button on it.
TEST(OptionsWindowTest, ANewInputFillsItsSlotAndKeepsTheOther) {
    struct Case {
        const char* what;
        size_t slot;
        SDL_Event input;
        std::vector<std::string> expected;
    };
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    SDL_Event mouse5{};
    mouse5.type = SDL_MOUSEBUTTONDOWN;
    mouse5.button.button = SDL_BUTTON_X2;
    const Case cases[] = {
        {"secondary: a key", 1, KeyDown(SDL_SCANCODE_X, SDLK_x), {"Mouse Right", "X"}},
        {"primary: mouse 5", 0, mouse5, {"Mouse 5", "Z"}},
        {"secondary: the wheel", 1, wheel, {"Mouse Right", "Wheel Up"}},
        {"Backspace clears it", 1, KeyDown(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), {"Mouse Right"}},
    };
    const KeyBindings defaults = KeyBindings::Defaults();  // Zoom: Mouse Right, Z
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsWindow window;
        window.Open(DesktopOptions::Values{});
        window.WaitForInput(defaults, "Zoom", c.slot);
        EXPECT_TRUE(window.Capture(c.input));
        EXPECT_EQ(window.values().keys["Zoom"], nlohmann::json(c.expected));
    }
}

TEST(OptionsWindowTest, EscapeKeepsTheInputAndControllerBClosesTheWindow) {
    OptionsWindow window;
    window.Open(DesktopOptions::Values{});
    window.WaitForInput(KeyBindings::Defaults(), "Reload", 0);
    EXPECT_TRUE(window.Capture(KeyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)));
    EXPECT_TRUE(window.values().keys.empty());
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    EXPECT_TRUE(window.Capture(b));
    EXPECT_FALSE(window.open());
}

}  // namespace
