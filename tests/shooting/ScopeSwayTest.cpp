#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/fps/FpsFixtures.h"
#include "platform/fps/MouseLook.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "shooting/ScopeSway.h"

namespace {

// The drift of a scoped view and the breath that steadies it, on a player standing still.
// The drift loops in yaw and, a little less, in pitch: at most this many amplitudes.
constexpr float kWidest = 1.23f;
class ScopeSwayTest : public ::testing::Test {
protected:
    ScopeSwayTest() {
        rig = MakePlayer(Vec3(0, 0, 0));
        look = rig.player->viewCamera->AddComponent<MouseLook>();
        sway = rig.player->viewCamera->AddComponent<ScopeSway>();
        Step(1);
        still = look->transform().forward();
    }

    void Step(float seconds) {
        for (int i = 0; i < std::lround(seconds * Time::kFixedFramesPerSecond); ++i) {
            engine.Step(Time::kFixedStep);
            Input::EndFrame();
        }
    }
    // The widest the view strays from where it points unswayed, in degrees, over `seconds`.
    float Drift(float seconds) {
        float widest = 0;
        for (int i = 0; i < std::lround(seconds * Time::kFixedFramesPerSecond); ++i) {
            Step(Time::kFixedStep);
            widest = std::max(widest, Math::Angle(still, look->transform().forward()));
        }
        return widest;
    }

    Engine engine;
    PlayerRig rig{};
    MouseLook* look = nullptr;
    ScopeSway* sway = nullptr;
    Vec3 still{0, 0, 1};
};

TEST_F(ScopeSwayTest, OnlyTheScopedViewDrifts) {
    EXPECT_LT(Drift(3), 1e-3f);
    rig.player->zoomed = true;
    const float drift = Drift(3.2f);
    EXPECT_GT(drift, 0.5f * sway->amplitude);
    EXPECT_LT(drift, kWidest * sway->amplitude);
    rig.player->zoomed = false;
    Step(2.0f / 60);  // the view takes the sway a frame late
    EXPECT_LT(Drift(0.1f), 1e-3f) << "the unscoped view is back where the player aimed";
}

TEST_F(ScopeSwayTest, AHeldBreathSteadiesTheAimUntilItRunsOutAndIsDrawnAgainAfterLettingGo) {
    rig.player->zoomed = true;
    Input::SetButton("HoldBreath", true);
    Step(0.5f);  // settling
    EXPECT_TRUE(sway->holding());
    EXPECT_LT(Drift(3), kWidest * sway->amplitude * sway->steadied);
    Step(0.6f);
    EXPECT_FALSE(sway->holding()) << "a breath lasts " << sway->breathTime << " s";
    EXPECT_GT(Drift(3.2f), 0.5f * sway->amplitude) << "a spent breath lets the drift back while still held";
    Input::SetButton("HoldBreath", false);
    Step(sway->recoverTime + 0.1f);
    EXPECT_FLOAT_EQ(sway->breath(), sway->breathTime);
    Input::SetButton("HoldBreath", true);
    Step(0.1f);
    EXPECT_TRUE(sway->holding());
}

TEST_F(ScopeSwayTest, HoldingTheButtonWithoutTheScopeKeepsTheBreath) {
    Input::SetButton("HoldBreath", true);
    Step(sway->breathTime + 1);
    EXPECT_FALSE(sway->holding());
    EXPECT_FLOAT_EQ(sway->breath(), sway->breathTime);
}

}  // namespace
