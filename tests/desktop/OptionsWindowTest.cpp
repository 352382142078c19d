#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/desktop/OptionsWindow.h"
#include "host/desktop/UiFonts.h"
#include "platform/engine/Engine.h"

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

SDL_Event PadButton(Uint8 button, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    return e;
}

SDL_Event PadAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// Waiting for Reload's controller input: a button or a pulled trigger fills it, B or
// Escape keep it, Backspace clears it, and B and Start (the windows' back) are not given.
TEST(OptionsWindowTest, AControllerInputFillsTheActionsControllerSlot) {
    struct Case {
        const char* what;
        SDL_Event input;
        nlohmann::json expected;  // "padButtons" afterwards
    };
    const Case cases[] = {
        {"a button", PadButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), {{"Reload", "Right Shoulder"}}},
        {"a trigger pulled", PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000), {{"Reload", "Left Trigger"}}},
        {"Backspace clears it", KeyDown(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), {{"Reload", ""}}},
        {"B keeps it", PadButton(SDL_CONTROLLER_BUTTON_B), nlohmann::json::object()},
        {"Escape keeps it", KeyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), nlohmann::json::object()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsWindow window;
        window.Open(DesktopOptions::Values{});
        window.WaitForPad("Reload");
        EXPECT_TRUE(window.Capture(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 8000)))
            << "a light touch waits on";
        EXPECT_TRUE(window.Capture(PadButton(SDL_CONTROLLER_BUTTON_START))) << "Start is no choice";
        EXPECT_TRUE(window.Capture(c.input));
        EXPECT_EQ(window.values().padButtons, c.expected);
        EXPECT_TRUE(window.open());
    }
}

// The d-pad and the left stick tilted past half step ImGui's navigation, and the release
// of the A that began a wait still reaches it, so nothing stays held.
TEST(OptionsWindowTest, TheDpadAndTheStickStepTheNavigation) {
    OptionsWindow window;
    window.Open(DesktopOptions::Values{});
    EXPECT_TRUE(window.Capture(PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN)));
    EXPECT_EQ(window.navInputs()[ImGuiNavInput_DpadDown], 1);
    EXPECT_TRUE(window.Capture(PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false)));
    EXPECT_EQ(window.navInputs()[ImGuiNavInput_DpadDown], 0);
    window.Capture(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -30000));
    EXPECT_EQ(window.navInputs()[ImGuiNavInput_DpadUp], 1);
    window.Capture(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -10000));
    EXPECT_EQ(window.navInputs()[ImGuiNavInput_DpadUp], 0);
    window.Capture(PadButton(SDL_CONTROLLER_BUTTON_A));
    window.WaitForPad("Fire");
    window.Capture(PadButton(SDL_CONTROLLER_BUTTON_A, false));
    EXPECT_EQ(window.navInputs()[ImGuiNavInput_Activate], 0);
}

// Vertices drawn in the windows' gold (titles, headings, the controller's frame) last frame.
int GoldVertices() {
    const ImU32 gold = ImGui::ColorConvertFloat4ToU32(ImVec4(0.96f, 0.78f, 0.36f, 1));
    int count = 0;
    for (const ImGuiWindow* w : GImGui->Windows)
        if (w->WasActive)
            for (const ImDrawVert& v : w->DrawList->VtxBuffer) count += v.col == gold;
    return count;
}

// A row the controller rebinds keeps the controller's place: its id is the row's, not its
// changing text's, so the gold frame (ImGui's navigation highlight) stays drawn on it.
TEST(OptionsWindowTest, TheControllersFrameStaysOnTheRowItBinds) {
    Engine engine;  // the saved automatic-fire choice the window shows
    ImGui::CreateContext();
    {
        UiFonts fonts;
        ImGuiIO& io = ImGui::GetIO();
        io.Fonts->Build();
        io.DisplaySize = ImVec2(1280, 720);
        io.DeltaTime = 1.0f / 60;
        io.BackendFlags |= ImGuiBackendFlags_HasGamepad;
        const KeyBindings keys = KeyBindings::Defaults();
        PadBindings pads = PadBindings::Defaults();
        OptionsWindow window;
        window.Open(DesktopOptions::Values{});
        auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                std::memcpy(io.NavInputs, window.navInputs(), sizeof io.NavInputs);
                ImGui::NewFrame();
                // As the game does: a change of the controller's buttons rebinds them.
                if (window.Draw(keys, pads, fonts)) {
                    std::vector<std::string> warnings;
                    pads = PadBindings::FromOptions(&window.values().padButtons, "options", warnings);
                }
                ImGui::EndFrame();
            }
        };
        auto press = [&](Uint8 button, int held) {
            window.Capture(PadButton(button));
            frames(held);
            window.Capture(PadButton(button, false));
            frames(2);
        };
        frames(2);
        press(SDL_CONTROLLER_BUTTON_DPAD_DOWN, 900);  // down the whole list to CLOSE
        press(SDL_CONTROLLER_BUTTON_DPAD_UP, 1);      // the last controller row
        const int framed = GoldVertices();
        press(SDL_CONTROLLER_BUTTON_A, 1);
        EXPECT_EQ(GoldVertices(), framed) << "the frame is gone from the row while it waits";
        EXPECT_TRUE(window.Capture(PadButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER)));
        frames(3);
        EXPECT_EQ(window.values().padButtons, nlohmann::json({{"ToggleCamera", "Left Shoulder"}}));
        EXPECT_EQ(GoldVertices(), framed) << "the frame is gone from the row";
    }
    ImGui::DestroyContext();
}

}  // namespace
