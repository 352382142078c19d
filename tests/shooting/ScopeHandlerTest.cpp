/*
 * Presses zoom, turns the wheel and reloads on a rig with a scoped rifle, then checks that the
 * overlay, the weapon camera, the slider and the rifle's zoomed field of view stay in step. Input
 * and slider changes are made between frames and take effect when the next frame runs. The toggle
 * state is static, so it is read from the class and not from one scope.
 */
#include <gtest/gtest.h>

#include "shooting/ShootingRig.h"

using namespace shooting_test;

namespace {

class ScopeHandlerTest : public ::testing::Test {
protected:
    // Members initialise in this order: the engine must exist before the rig's objects are
    // created, and the scope is added to the finished rig.
    Engine engine;
    ShootingRig rig = MakeShootingRig();
    Scope scope = AddScope(rig);

    // The flag, the overlay and the weapon camera must agree. ScopeHandler::temp is checked
    // separately because it can stay true while the scope is down, as during a reload.
    void ExpectScope(bool on, const std::string& when) {
        EXPECT_EQ(ScopeHandler::toggleZoom, on) << when;
        EXPECT_EQ(scope.overlay->activeSelf(), on) << when;
        EXPECT_EQ(rig.weaponCamera->enabled(), !on) << when;  // the held weapon vanishes
    }
};

TEST_F(ScopeHandlerTest, ZoomTogglesOverlayAndWeaponCameraAndResetsTheSlider) {
    Frame(engine);
    ExpectScope(false, "at start");
    Press(engine, "Zoom");
    ExpectScope(true, "after the first press");
    EXPECT_TRUE(ScopeHandler::temp);
    EXPECT_TRUE(rig.main->zoomed) << "the player aims along with the scope";
    scope.slider->SetValue(20);
    Frame(engine);
    EXPECT_FLOAT_EQ(rig.rifle->zoomFOV, 20) << "the slider is the zoomed field of view";
    Press(engine, "Zoom");
    ExpectScope(false, "after the second press");
    EXPECT_FALSE(ScopeHandler::temp);
    EXPECT_FLOAT_EQ(scope.slider->value(), ScopeHandler::kResetFov);
    EXPECT_FLOAT_EQ(rig.rifle->zoomFOV, ScopeHandler::kResetFov);
}

TEST_F(ScopeHandlerTest, HeldZoomKeepsTheScopeUpUntilReleased) {
    PlayerInput::holdToZoom = true;
    Frame(engine);
    Input::SetButton("Zoom", true);
    Frame(engine);
    ExpectScope(true, "pressed");
    Frame(engine, 10);
    ExpectScope(true, "still held");
    EXPECT_TRUE(rig.main->zoomed);
    Input::SetButton("Zoom", false);
    Frame(engine);
    ExpectScope(false, "released");
    EXPECT_FALSE(rig.main->zoomed) << "the player stops aiming with the scope";
    // The setting is static and would carry over into later tests. The checks above are EXPECTs,
    // so a failed one still reaches this line.
    PlayerInput::holdToZoom = false;
}

TEST_F(ScopeHandlerTest, WheelZoomsTheScopeWithinTheSliderRange) {
    struct Case {
        std::vector<float> wheel;  // one frame each
        float value;
    };
    // The wheel moves the slider by 50 degrees per unit, starting from 100: two notches in and one
    // out go 95, 90, 95, while 3 would ask for 150 degrees and stops at 5.
    const Case cases[] = {
        {{0.1f}, 95},  // one notch in: 5 degrees
        {{0.1f, 0.1f, -0.1f}, 95},
        {{3}, 5},          // the slider's lower end
        {{3, -0.1f}, 10},  // stopped at 5, then out again
        {{-1}, 100},       // never past the reset value
    };
    Frame(engine);
    Press(engine, "Zoom");
    for (const Case& c : cases) {
        scope.slider->SetValue(ScopeHandler::kResetFov);
        for (float w : c.wheel) {
            Input::AddAxisDelta("Mouse Scroll Wheel", w);
            Frame(engine);
        }
        EXPECT_FLOAT_EQ(scope.slider->value(), c.value) << "first turn " << c.wheel[0];
        EXPECT_FLOAT_EQ(rig.rifle->zoomFOV, c.value);
    }
    Press(engine, "Zoom");
    // A full unit would move a raised scope by 50 degrees, so even a partial reaction would show.
    Input::AddAxisDelta("Mouse Scroll Wheel", 1);
    Frame(engine);
    EXPECT_FLOAT_EQ(scope.slider->value(), ScopeHandler::kResetFov)
        << "the wheel leaves a lowered scope alone";
}

TEST_F(ScopeHandlerTest, WeaponWithoutScopeIgnoresZoomButStillFeedsTheSlider) {
    scope.handler->showScope = false;
    Frame(engine);
    scope.slider->SetValue(30);
    Press(engine, "Zoom");
    ExpectScope(false, "a weapon without a scope");
    EXPECT_FALSE(ScopeHandler::temp);
    EXPECT_FLOAT_EQ(rig.rifle->zoomFOV, 30);
}

TEST_F(ScopeHandlerTest, ReloadDropsTheScopeAndKeepsItDown) {
    Frame(engine);
    Press(engine, "Zoom");
    scope.slider->SetValue(20);
    Press(engine, "Reload");
    ASSERT_TRUE(rig.sights->reloading);
    ExpectScope(false, "reloading");
    EXPECT_TRUE(ScopeHandler::temp) << "the last toggle is remembered";
    EXPECT_FLOAT_EQ(scope.slider->value(), ScopeHandler::kResetFov);
    Press(engine, "Zoom");
    ExpectScope(false, "zoom pressed during the reload");
    // With the frames already run by the presses, 60 more take the reload past its end.
    Frame(engine, 60);  // the reload takes 1 s
    ASSERT_FALSE(rig.sights->reloading);
    // One press is enough: neither the remembered toggle nor the press made during the reload may
    // turn it into a lowering.
    Press(engine, "Zoom");
    ExpectScope(true, "zoom pressed after the reload");
}

TEST_F(ScopeHandlerTest, TheLatestScopeIsTheOneTheBulletCameraReaches) {
    GameObject* second = GameObject::Create("Second Rifle", &rig.weapons->transform());
    second->AddComponent<WeaponBehavior>();
    auto* later = second->AddComponent<ScopeHandler>();
    EXPECT_EQ(ScopeHandler::ins.Get(), later);
    GameObject::Destroy(second);
    Frame(engine);
    // The reference becomes empty and does not fall back to the rig's first scope, which still
    // exists.
    EXPECT_FALSE(ScopeHandler::ins) << "a destroyed scope is not reached";
}

}  // namespace
