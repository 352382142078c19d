#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/fps/FpsFixtures.h"
#include "platform/fps/MouseLook.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"

namespace {

// Each case builds its own engine; input starts and ends released.
class PlayerViewTest : public ::testing::Test {
protected:
    static void Frame(Engine& engine) {
        engine.Step(Time::kFixedStep);
        // Comes after the step: clearing first would hide the press or mouse movement from the
        // components.
        Input::EndFrame();
    }
};

TEST_F(PlayerViewTest, LookStartsFromWhereThePlayerWasPlaced) {
    Engine engine;
    PlayerRig rig = MakePlayer(Vec3(0, 0, 0));
    auto* look = rig.player->viewCamera->AddComponent<MouseLook>();
    Frame(engine);
    rig.player->transform().SetRotation(Math::Euler(0, 90, 0));  // a level start turns the player
    Frame(engine);
    EXPECT_NEAR(Math::EulerAngles(rig.player->transform().rotation()).y, 90, 0.01f);
    EXPECT_NEAR(look->transform().forward().x, 1, 1e-4);
    Input::AddAxisDelta("Mouse X", 10);  // 3 degrees per unit
    Frame(engine);
    // 10 units at 3 degrees add 30 to the 90 the level set. A look that kept its own starting yaw
    // would end at 30.
    EXPECT_NEAR(Math::EulerAngles(rig.player->transform().rotation()).y, 120, 0.01f);
}

// A shot kicks the view up by the rifle's recoil, but by no more than 15 % of the view's
// height, so through a narrow scope the target stays in sight; every kick wears off in the
// time a full one takes.
TEST_F(PlayerViewTest, TheKickOfAShotStaysWithinASmallShareOfTheView) {
    struct Case {
        float fieldOfView;
        float kick;  // degrees
    };
    for (Case c : {Case{60, 3}, Case{20, 3}, Case{5, 0.75f}}) {
        SCOPED_TRACE(c.fieldOfView);
        Engine engine;
        PlayerRig rig = MakePlayer(Vec3(0, 0, 0));
        auto* look = rig.player->viewCamera->AddComponent<MouseLook>();
        rig.player->viewCamera->AddComponent<Camera>()->fieldOfView = c.fieldOfView;
        rig.rifle->recoil = 3;
        Frame(engine);
        ASSERT_TRUE(rig.rifle->Fire());
        EXPECT_NEAR(look->recoilY, c.kick, 1e-4);
        const float wearsOff = 3 / look->recoilRecoverySpeed;  // seconds
        for (float t = 0; t < wearsOff - 0.1f; t += Time::kFixedStep) Frame(engine);
        EXPECT_GT(look->recoilY, 0);
        for (float t = 0; t < 0.15f; t += Time::kFixedStep) Frame(engine);
        EXPECT_EQ(look->recoilY, 0);
    }
}

TEST_F(PlayerViewTest, AimingSurvivesASwitchToAWeaponThatAims) {
    struct Case {
        bool canZoom;
        bool zoomedAfter;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        Engine engine;
        PlayerRig rig = MakePlayer(Vec3(0, 0, 0));
        PlayerWeapons* weapons = rig.player->Weapons();
        GameObject* second = GameObject::Create("Second", &weapons->transform());
        auto* w = second->AddComponent<WeaponBehavior>();
        w->haveWeapon = true;
        w->canZoom = c.canZoom;
        w->readyTimeAmt = 0.5f;
        // The rig's own weapon holds index 0, so this one becomes index 1.
        weapons->weaponOrder.emplace_back(second);
        engine.Step(Time::kFixedStep);
        rig.player->zoomed = true;
        ASSERT_TRUE(weapons->SelectWeapon(1));
        // Stops before the 0.5 s ready time has run out, so the aim is seen to survive the switch
        // itself.
        for (int i = 0; i < 10; ++i) engine.Step(Time::kFixedStep);  // still inside the ready time
        EXPECT_EQ(rig.player->zoomed, c.zoomedAfter) << "canZoom " << c.canZoom;
    }
}

TEST_F(PlayerViewTest, UseCommandsTheCharacterAheadWithinReach) {
    struct Case {
        float distance;
        int commands;
    };
    for (Case c : {Case{2, 1}, Case{5, 0}}) {
        Engine engine;
        MakePlayer(Vec3(0, 0.2f, 0));  // the view looks at the head, 2.5 m of reach
        FpsTestBrain* npc = MakeNpc("Friend", Vec3(0, 0, c.distance), 1);
        engine.Step(Time::kFixedStep);
        Input::SetButton("Use", true);
        // The first frame carries the press edge and the second only the held state, so two frames
        // give one command at 2 m and none at 5 m.
        Frame(engine);
        Frame(engine);  // held, not pressed again
        Input::SetButton("Use", false);
        Frame(engine);
        EXPECT_EQ(npc->commands, c.commands) << "distance " << c.distance;
    }
}

}  // namespace
