/*
 * Checks how mouse, keyboard and wheel events become game buttons, axes and clicks on widgets.
 * Each test feeds hand-made SDL events to an InputMapper and reads the result from the shared
 * Input state or from the widgets. Where a press goes depends on what was last drawn under the
 * pointer, so the widgets must be drawn before any event is sent. NextFrame moves the engine, the
 * input edges and the drawn widgets on together, and tests call it when an edge or a motion must
 * not carry over into the next check.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include "host/desktop/InputMapper.h"
#include "host/desktop/TextureCache.h"
#include "host/desktop/UiFonts.h"
#include "host/desktop/WidgetRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"

namespace {
// Every event is handled against this size. The widget positions used in the tests, such as 640,
// 360 for the middle of the button, follow from it and must change with it.
const Vec2 kScreen{1280, 720};

// A canvas with a button in the middle (reference 200 x 100 around the centre) and a
// slider along the bottom, drawn into ImGui draw lists without a GPU, so pointer events
// can be routed the way the window routes them.
class InputMapperTest : public ::testing::Test {
protected:
    // Builds from the bottom up: the ImGui context, then fonts, renderer and mapper, each made
    // from the ones before it. The widgets come last, followed by one engine step and one draw, so
    // the first event of a test already finds them on screen.
    void SetUp() override {
        ImGui::CreateContext();
        fonts_.emplace();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Asked for only because it builds the font atlas, which a graphics backend would normally
        // do. The pixels themselves aren't used, but ImGui needs a built atlas before NewFrame.
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        ImGui::GetIO().DisplaySize = ImVec2(kScreen.x, kScreen.y);
        widgets_.emplace(textures_, *fonts_);
        mapper_.emplace(KeyBindings::Defaults(), *widgets_);

        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* fire = GameObject::Create("Button", &canvas->transform());
        fire->AddComponent<RectLayout>()->size = {200, 100};
        fire->AddComponent<Image>();
        button_ = fire->AddComponent<Button>();
        button_->AddListener([this] { ++clicks_; });
        GameObject* volume = GameObject::Create("Slider", &canvas->transform());
        auto* layout = volume->AddComponent<RectLayout>();
        // Both anchors sit at the middle of the bottom edge and the offset lifts the slider by 50.
        // With a width of 400 around x 640 it spans 440 to 840, and with a height of 40 it spans y
        // 650 to 690 from the top.
        layout->anchorMin = layout->anchorMax = {0.5f, 0};
        layout->offset = {0, 50};
        layout->size = {400, 40};
        slider_ = volume->AddComponent<Slider>();
        engine_.Step(Time::kFixedStep);
        Redraw();
    }
    // Destroys the mapper before the renderer it was given, then the fonts, and the ImGui context
    // last, the reverse of SetUp.
    void TearDown() override {
        mapper_.reset();
        widgets_.reset();
        fonts_.reset();
        ImGui::DestroyContext();
    }
    // Draws the widgets into a list that is never rendered; the drawing is what tells the renderer
    // where they are. RefreshHover comes after it, so that the mapper judges the pointer against
    // the new positions and not those of the frame before.
    void Redraw() {
        ImGui::NewFrame();
        widgets_->Draw(*ImGui::GetBackgroundDrawList(), kScreen, nullptr);
        ImGui::EndFrame();
        mapper_->RefreshHover();
    }
    // Window points equal pixels here; y is from the top, as SDL reports it.
    void Mouse(Uint32 type, int button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = static_cast<Uint8>(button);
        e.button.x = x;
        e.button.y = y;
        mapper_->Handle(e, kScreen, 1);
    }
    // Takes the position and the step separately, as SDL does. Dragging a widget depends on the
    // position and looking around on the step, so a test may give a step that doesn't match the
    // last position.
    void Move(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        mapper_->Handle(e, kScreen, 1);
    }
    // A key at its US layout's place, unless `scancode` says where it is.
    void Key(Uint32 type, SDL_Keycode key, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        // By name: SDL's reverse keymap is empty until its video starts.
        e.key.keysym.scancode =
            scancode != SDL_SCANCODE_UNKNOWN ? scancode : SDL_GetScancodeFromName(SDL_GetKeyName(key));
        mapper_->Handle(e, kScreen, 1);
    }
    // The engine steps first, while the edges of this frame can still be seen, and only then does
    // EndFrame clear them. Buttons that are held stay held.
    void NextFrame() {
        engine_.Step(Time::kFixedStep);
        Input::EndFrame();
        Redraw();
    }

    // Declared first and so destroyed last, after the members that were built on top of it.
    Engine engine_;
    std::optional<UiFonts> fonts_;
    TextureCache textures_{"."};
    std::optional<WidgetRenderer> widgets_;
    std::optional<InputMapper> mapper_;
    Button* button_ = nullptr;
    Slider* slider_ = nullptr;
    int clicks_ = 0;
};

TEST_F(InputMapperTest, ClickOnAButtonCallsItsListenersAndDoesNotFire) {
    // The press lands in the middle of the button, which spans x 540 to 740 and y 310 to 410. The
    // release is a few pixels away but still inside, so it counts as a click.
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360);
    EXPECT_TRUE(button_->pressed());
    EXPECT_FALSE(Input::GetButton("Fire"));
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 645, 362);
    EXPECT_EQ(clicks_, 1);
    // The release must be silent as well: a release edge for Fire without a press before it could
    // still set off whatever waits for one.
    EXPECT_FALSE(Input::GetButtonUp("Fire"));
}

TEST_F(InputMapperTest, PressOffTheWidgetsFiresAndReleasingOnTheButtonDoesNotClickIt) {
    // At 100, 100 there is no widget, so the press belongs to the game. Its release does too,
    // wherever the pointer has gone by then, or Fire would stay down.
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100);
    EXPECT_TRUE(Input::GetButtonDown("Fire"));
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 640, 360);
    EXPECT_TRUE(Input::GetButtonUp("Fire"));
    EXPECT_EQ(clicks_, 0);
}

TEST_F(InputMapperTest, DisabledButtonIgnoresClicks) {
    // A disabled button still covers what is behind it: the press is swallowed, neither clicking
    // nor firing.
    button_->interactable = false;
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360);
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 640, 360);
    EXPECT_EQ(clicks_, 0);
    EXPECT_FALSE(Input::GetButton("Fire")) << "the press still landed on the widget";
}

TEST_F(InputMapperTest, DraggingASliderFollowsThePointer) {
    // The slider spans x 440..840 at 50 px above the bottom edge (y 670 from the top).
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 540, 670);
    // The value is the pointer's place along the width: (540 - 440) / 400 = 0.25.
    EXPECT_NEAR(slider_->value(), 0.25f, 1e-3);
    // The pointer leaves the slider upwards, to y 600, yet the drag goes on because the slider
    // keeps the pointer until release. Only x counts: (740 - 440) / 400 = 0.75.
    Move(740, 600, 200, -70);
    EXPECT_NEAR(slider_->value(), 0.75f, 1e-3);
    // Far beyond the right end, where the same sum would give 3.9, the value stops at 1.
    Move(2000, 600, 1260, 0);
    EXPECT_EQ(slider_->value(), 1);
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2000, 600);
    // Back at the left end of the slider with no button held. If the drag were still going on, the
    // value would drop to 0.
    Move(440, 670, -1560, 70);
    EXPECT_EQ(slider_->value(), 1) << "released: no more dragging";
}

TEST_F(InputMapperTest, MouseLookOnlyWhileTheRightButtonIsHeldOrTheScopeIsUp) {
    // With no button held and the scope down, a motion only moves the pointer.
    Move(100, 100, 10, 0);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 100);
    EXPECT_TRUE(Input::GetButtonDown("Zoom"));
    // SDL counts y downwards, so -20 is a move up and must come out as a positive Mouse Y.
    Move(100, 100, 10, -20);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 10 * InputMapper::kMouseAxisPerPixel);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 20 * InputMapper::kMouseAxisPerPixel) << "up is positive";
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 100, 100);
    // Clears the motion gathered while the button was held, so that the zero below proves the new
    // motion was ignored.
    NextFrame();
    Move(110, 100, 10, 0);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
    // The scope alone is enough to turn motion into looking; no mouse button is down at this
    // point.
    mapper_->SetScopeUp(true);
    Move(120, 100, 10, 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 10 * InputMapper::kMouseAxisPerPixel);
}

TEST_F(InputMapperTest, AButtonBoundTwiceStaysDownUntilBothInputsLetGo) {
    // Z and the right mouse button are both bound to Zoom by default. The button goes down with
    // the first and may come up only with the last.
    Key(SDL_KEYDOWN, SDLK_z);
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 100);
    // Moves past the frame of the press, so the checks below see a button that is merely held.
    NextFrame();
    Key(SDL_KEYUP, SDLK_z);
    EXPECT_TRUE(Input::GetButton("Zoom"));
    // Letting go of one of two inputs must give no release edge, or the scope would drop while the
    // right button is still down.
    EXPECT_FALSE(Input::GetButtonUp("Zoom"));
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 100, 100);
    EXPECT_TRUE(Input::GetButtonUp("Zoom"));
}

TEST_F(InputMapperTest, LosingFocusReleasesEverythingHeld) {
    Key(SDL_KEYDOWN, SDLK_r);
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100);
    // The window gets no release events for keys let go while another one has the focus.
    // Everything held must therefore be released at this moment, or it would stay down.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    mapper_->Handle(e, kScreen, 1);
    EXPECT_FALSE(Input::GetButton("Reload"));
    EXPECT_FALSE(Input::GetButton("Fire"));
    EXPECT_FALSE(Input::pointerHeld());
}

// Every default key and mouse button, and what it does in the input layer.
TEST_F(InputMapperTest, DefaultBindingsPressTheirButtonsAndMoveAxes) {
    struct Case {
        SDL_Keycode key;  // SDLK_UNKNOWN for a mouse button
        int mouseButton;
        const char* button;
        const char* axis;  // set while held, or null
        float value;
    };
    const Case cases[] = {
        {SDLK_UNKNOWN, SDL_BUTTON_LEFT, "Fire", nullptr, 0},
        {SDLK_UNKNOWN, SDL_BUTTON_RIGHT, "Zoom", nullptr, 0},
        {SDLK_z, 0, "Zoom", nullptr, 0},
        {SDLK_r, 0, "Reload", nullptr, 0},
        {SDLK_q, 0, "GunChange", nullptr, 0},
        {SDLK_ESCAPE, 0, "Back", nullptr, 0},
        {SDLK_v, 0, "ToggleCamera", nullptr, 0},
        {SDLK_LSHIFT, 0, "HoldBreath", nullptr, 0},
        {SDLK_w, 0, "MoveForward", "Vertical", 1},
        {SDLK_s, 0, "MoveBack", "Vertical", -1},
        {SDLK_a, 0, "MoveLeft", "Horizontal", -1},
        {SDLK_d, 0, "MoveRight", "Horizontal", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Sends the case's input as a mouse button or a key. Mouse presses are made at 100, 100,
        // away from the widgets, so that they reach the game.
        auto input = [&](bool down) {
            if (c.mouseButton)
                Mouse(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, c.mouseButton, 100, 100);
            else
                Key(down ? SDL_KEYDOWN : SDL_KEYUP, c.key);
        };
        input(true);
        EXPECT_TRUE(Input::GetButtonDown(c.button));
        // Move keys do two things at once: they press a named button and set an axis, whose sign
        // gives the direction.
        if (c.axis) {
            EXPECT_EQ(Input::GetAxis(c.axis), c.value);
        }
        // Separates press and release into two frames, so each edge is seen alone. The call at the
        // end of the loop does the same between cases, which matters for the two that share Zoom.
        NextFrame();
        input(false);
        EXPECT_TRUE(Input::GetButtonUp(c.button));
        if (c.axis) {
            EXPECT_EQ(Input::GetAxis(c.axis), 0);
        }
        NextFrame();
    }
}

// Keys are places on the keyboard: on a French layout the key where W is on a US one
// says "Z", and it still walks forward; the key labelled W there (the US Z) raises the scope.
TEST_F(InputMapperTest, KeysAreTheirPlacesNotTheirLabels) {
    // Passes the label and the place separately: the key code says Z, the scancode says W. Only
    // the scancode may decide, so Zoom, which a US Z would raise, stays up.
    Key(SDL_KEYDOWN, SDLK_z, SDL_SCANCODE_W);
    EXPECT_TRUE(Input::GetButtonDown("MoveForward"));
    EXPECT_FALSE(Input::GetButton("Zoom"));
    Key(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_Z);
    EXPECT_TRUE(Input::GetButtonDown("Zoom"));
}

// A wheel turn bound to a button presses it for the frame it came in.
TEST_F(InputMapperTest, AWheelTurnBoundToAButtonPressesItForOneFrame) {
    std::vector<std::string> warnings;
    const auto table = nlohmann::json::parse(R"({"GunChange": ["Wheel Down"]})");
    // The binding comes from a settings table, because GunChange is on a key by default and not on
    // the wheel.
    mapper_->SetBindings(KeyBindings::FromSettings(&table, warnings));
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // Both the whole and the precise amount are filled in, as SDL does for a real wheel. Negative
    // is a turn towards the user, which is "Wheel Down".
    e.wheel.y = -1;
    e.wheel.preciseY = -1;
    mapper_->Handle(e, kScreen, 1);
    EXPECT_TRUE(Input::GetButtonDown("GunChange"));
    // A wheel has no release event, so the mapper itself lets the button go at the end of the
    // frame. Input::EndFrame is called afterwards, to clear the edges this leaves before the other
    // direction is tried.
    mapper_->EndFrame();
    EXPECT_FALSE(Input::GetButton("GunChange"));
    Input::EndFrame();
    e.wheel.y = 1;
    e.wheel.preciseY = 1;
    mapper_->Handle(e, kScreen, 1);
    EXPECT_FALSE(Input::GetButton("GunChange")) << "the other way is not bound";
}

// Each axis is the sum of the keys held: A gives -1 and D gives 1, so together they give 0, and W
// is not affected. When A goes up, D is still held and the axis becomes 1 without a new press.
TEST_F(InputMapperTest, OpposedMoveKeysCancelAndReleasingOneMovesTheOtherWay) {
    Key(SDL_KEYDOWN, SDLK_a);
    Key(SDL_KEYDOWN, SDLK_d);
    Key(SDL_KEYDOWN, SDLK_w);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1);
    Key(SDL_KEYUP, SDLK_a);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    mapper_->Handle(e, kScreen, 1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0) << "nothing walks on after the window lost focus";
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);
}

TEST_F(InputMapperTest, WhileTheViewFollowsTheMouseEveryMotionLooksAndPressesSkipTheWidgets) {
    mapper_->SetViewFollowsMouse(true);
    // Sets the sensitivity and whether up and down are swapped. At 0.5 a step of 10 counts as 5,
    // and no button has to be held for it.
    mapper_->SetLook(0.5f, false);
    Move(100, 100, 10, -20);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 10 * 0.5f * InputMapper::kMouseAxisPerPixel);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 20 * 0.5f * InputMapper::kMouseAxisPerPixel);
    NextFrame();
    // Swapped, the same upward step of -20 now gives a negative Mouse Y, while the sensitivity is
    // back at 1.
    mapper_->SetLook(1, true);
    Move(100, 100, 0, -20);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -20 * InputMapper::kMouseAxisPerPixel) << "inverted";
    NextFrame();
    // The hidden pointer may rest over the button: the click still fires the gun.
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360);
    EXPECT_TRUE(Input::GetButtonDown("Fire"));
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 640, 360);
    EXPECT_EQ(clicks_, 0);
    NextFrame();
    // Ends the mode the way an opened window does: motion stops turning the view, and the same
    // click at 640, 360 now reaches the button.
    mapper_->SetViewFollowsMouse(false);
    Move(110, 100, 10, 0);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0) << "a window is open: the pointer is back";
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360);
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 640, 360);
    EXPECT_EQ(clicks_, 1);
}

// The d-pad's steps between buttons (screen pixels from the bottom-left corner).
TEST_F(InputMapperTest, NextButtonFindsTheButtonInTheDirectionAsked) {
    Vec2 centre;
    // Starts at the left edge, level with the button, and looks right. Both the start and the
    // result are measured from the bottom-left corner; y is 360 either way only because the button
    // is in the middle of a 720 pixel high screen.
    ASSERT_TRUE(widgets_->NextButton({100, 360}, {1, 0}, centre));
    EXPECT_FLOAT_EQ(centre.x, 640);
    EXPECT_FLOAT_EQ(centre.y, 360);
    // The search starts at the button's own centre, so this also shows that a button isn't found
    // as its own neighbour.
    EXPECT_FALSE(widgets_->NextButton({640, 360}, {-1, 0}, centre)) << "nothing to the left";
    button_->interactable = false;
    EXPECT_FALSE(widgets_->NextButton({100, 360}, {1, 0}, centre)) << "a disabled button is skipped";
}

}  // namespace
