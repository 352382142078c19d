/*
 * Checks that controller events reach the game as named buttons and axes. The tests build SDL
 * events by hand, pass them to Gamepad::Handle and read the outcome from the shared Input state,
 * so no real controller is needed. Buttons and walking take effect as their event is handled, but
 * the right stick turns the view only when Look is called. Input::EndFrame separates the frames,
 * since the pressed and released edges and the look motion last for one frame.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include "host/desktop/Gamepad.h"
#include "host/desktop/TextureCache.h"
#include "host/desktop/UiFonts.h"
#include "host/desktop/WidgetRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace {

class GamepadTest : public testing::Test {
protected:
    // The ImGui context has to exist before the fonts, and the fonts before the renderer that is
    // built from them. This is why both are optionals filled here and not plain members, which
    // would be constructed before SetUp runs.
    void SetUp() override {
        ImGui::CreateContext();
        fonts_.emplace();
        widgets_.emplace(textures_, *fonts_);
    }
    // Takes things down in the reverse order. Left to the member destructors, the renderer and
    // fonts would outlive the ImGui context.
    void TearDown() override {
        widgets_.reset();
        fonts_.reset();
        ImGui::DestroyContext();
    }
    // Also checks that Handle reports the event as taken, so each test that presses a button
    // covers that too.
    void Button(Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = button;
        EXPECT_TRUE(pad_.Handle(e, *widgets_, nullptr, {1280, 720}, 1));
    }
    void Axis(Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        EXPECT_TRUE(pad_.Handle(e, *widgets_, nullptr, {1280, 720}, 1));
    }

    Engine engine_;  // holds the input layer's state
    std::optional<UiFonts> fonts_;
    TextureCache textures_{"."};
    std::optional<WidgetRenderer> widgets_;
    Gamepad pad_;
};

TEST_F(GamepadTest, FaceButtonsAndTriggersPressTheGameButtons) {
    struct Case {
        int button;   // a face button, or
        int trigger;  // a trigger (SDL_CONTROLLER_AXIS_INVALID for none)
        const char* pressed;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_AXIS_INVALID, "Reload"},
        {SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_AXIS_INVALID, "GunChange"},
        {SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_AXIS_INVALID, "Back"},
        {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_AXIS_INVALID, "Back"},
        {SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "Fire"},
        {SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERLEFT, "Zoom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressed);
        // Feeds the trigger or the button, whichever the case names. A trigger is an axis, so the
        // two values stand for pressed and let go: 30000 of 32767 is nearly fully pulled, while
        // 5000 counts as released although it isn't zero.
        auto press = [&](bool down) {
            if (c.trigger != SDL_CONTROLLER_AXIS_INVALID)
                Axis(static_cast<Uint8>(c.trigger), down ? 30000 : 5000);
            else
                Button(static_cast<Uint8>(c.button), down);
        };
        press(true);
        EXPECT_TRUE(Input::GetButtonDown(c.pressed));
        // Ends the frame so that the press edge is gone before the release is checked, and the
        // release edge before the next case. Two cases share "Back" and would otherwise see each
        // other's edges.
        Input::EndFrame();
        press(false);
        EXPECT_TRUE(Input::GetButtonUp(c.pressed));
        Input::EndFrame();
    }
}

// The player's controller buttons: Reload moves to the right shoulder, Fire to A; X no
// longer reloads, Back stays on B, and the entries that name nothing are reported.
TEST_F(GamepadTest, TheActionsFollowThePlayersControllerButtons) {
    std::vector<std::string> warnings;
    const nlohmann::json table = nlohmann::json::parse(
        R"({"Reload": "Right Shoulder", "Fire": "A", "Zoom": "Wheel", "Back": "X", "GunChange": ""})");
    pad_.SetBindings(PadBindings::FromOptions(&table, "options.json: padButtons", warnings));
    // Back is reported before Zoom although the text has them the other way round, because
    // nlohmann::json keeps the keys of an object sorted. The empty GunChange entry gives no
    // warning: it is a valid way to leave an action without a button.
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "options.json: padButtons.Back: not an action a controller button can take; ignored",
                  "options.json: padButtons.Zoom: \"Wheel\" is not a controller button or trigger "
                  "name; keeping its default"}));
    Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Button(SDL_CONTROLLER_BUTTON_X, true);
    Button(SDL_CONTROLLER_BUTTON_Y, true);
    Button(SDL_CONTROLLER_BUTTON_B, true);
    // Zoom's entry was rejected, so the left trigger must still raise it.
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000);
    EXPECT_TRUE(Input::GetButton("Reload"));
    EXPECT_TRUE(Input::GetButton("Fire"));
    EXPECT_FALSE(Input::GetButton("GunChange")) << "Y was taken off it";
    EXPECT_TRUE(Input::GetButton("Back"));
    EXPECT_TRUE(Input::GetButton("Zoom")) << "a bad entry keeps the default";
    // Lets go of everything without any release events, for buttons and triggers alike.
    pad_.ReleaseAll();
    EXPECT_FALSE(Input::GetButton("Reload"));
    EXPECT_FALSE(Input::GetButton("Zoom"));
}

TEST_F(GamepadTest, SticksWalkAndLookPastTheDeadZone) {
    // SDL reports stick up as negative, so the sign is turned round on the way to the Vertical
    // axis. -32767 is full deflection and gives exactly 1.
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1) << "stick up walks forward";
    // 3000 of 32767 is about 0.09 of full deflection, which must read as exactly 0 and not as a
    // slow walk.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0) << "inside the dead zone";
    Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    // Half a second at full deflection and sensitivity 1 turns the view by half of kLookPerSecond.
    pad_.Look(0.5f, 1, false);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), Gamepad::kLookPerSecond * 0.5f);
    // Clears the look motion of this frame. Without it, the zero expected below would be hidden by
    // the amount already added.
    Input::EndFrame();
    pad_.ReleaseAll();
    pad_.Look(0.5f, 1, false);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);
}

TEST_F(GamepadTest, OtherEventsAreNotTaken) {
    // A key press belongs to the keyboard handling, so Handle must return false to let the caller
    // pass it on.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    EXPECT_FALSE(pad_.Handle(e, *widgets_, nullptr, {1280, 720}, 1));
}

}  // namespace
