/*
 * Exercises an Animator on a state machine built in code: parameters set by a test make
 * transitions fire when the engine steps, and the test reads back the current state, its time and
 * its weight. A transition is taken during a frame and its target starts at time 0, so a state
 * entered in the first of n frames has run for n - 1 of them. Play switches without waiting for a
 * step.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace {

using Ctrl = AnimatorController;
constexpr float kFrame = 0.1f;

// The enemy set-up: AnimState picks idle / walk / run / shoot, "Attack" fires a one-shot.
std::shared_ptr<Ctrl> EnemyController() {
    auto c = std::make_shared<Ctrl>();
    c->parameters = {{"AnimState", Ctrl::ParamType::Int, 0}, {"Attack", Ctrl::ParamType::Trigger, 0}};
    c->states = {{"Idle", 2.0f, WrapMode::Loop, 1},
                 {"Walk", 1.0f, WrapMode::Loop, 1},
                 {"Run", 0.5f, WrapMode::Loop, 1},
                 {"Shoot", 1.0f, WrapMode::Once, 1},
                 {"Fire", 0.4f, WrapMode::Once, 1, false}};
    const char* byValue[] = {"Idle", "Walk", "Run", "Shoot"};
    // An empty from lets a transition start in other states too, so the value alone selects the
    // target: 2 gives Run, with a fade of 0.2 s.
    for (int v = 0; v < 4; ++v)
        c->transitions.push_back(
            {"", byValue[v], {{"AnimState", Ctrl::ConditionMode::Equals, float(v)}}, 0.2f, 0});
    // Both inserts go to the front, so the final order is Fire to Shoot, Shoot to Fire, then the
    // four by value.
    c->transitions.insert(c->transitions.begin(),
                          {"Shoot", "Fire", {{"Attack", Ctrl::ConditionMode::If, 0}}, 0, 0});
    // No condition, only an exit time of 1.0: Fire returns once its whole 0.4 s have played.
    c->transitions.insert(c->transitions.begin(), {"Fire", "Shoot", {}, 0, 1.0f});
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        animator = GameObject::Create("Zombie")->AddComponent<Animator>();
        animator->SetController(EnemyController());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }

    Engine engine;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParameterValueChoosesTheState) {
    struct Case {
        int value;
        const char* state;
    };
    // Each value gets one frame, less than the 0.2 s fade, so every change after the first breaks
    // into a running fade.
    for (Case c : {Case{1, "Walk"}, Case{2, "Run"}, Case{0, "Idle"}, Case{3, "Shoot"}}) {
        animator->SetInteger("AnimState", c.value);
        Frames(1);
        EXPECT_EQ(animator->CurrentStateName(), c.state) << "AnimState " << c.value;
        EXPECT_EQ(animator->GetInteger("AnimState"), c.value);
    }
}

TEST_F(AnimatorTest, StaysInItsStateWhileTheValueHolds) {
    animator->SetInteger("AnimState", 1);
    // The first frame enters Walk, the other five play 0.5 s of its 1 s.
    Frames(6);
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(0), 0.5f, 1e-4);  // not restarted each frame
}

TEST_F(AnimatorTest, TransitionCrossFadesOverItsDuration) {
    animator->SetInteger("AnimState", 2);
    Frames(1);
    EXPECT_TRUE(animator->IsInTransition());
    Frames(1);
    EXPECT_NEAR(animator->CurrentStateWeight(), 0.5f, 1e-4);
    Frames(1);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(animator->CurrentStateWeight(), 1);
}

TEST_F(AnimatorTest, NormalisedTimeCountsLoopsAndHoldsAtTheEndOfAOnceState) {
    Frames(25);
    // 2.5 s of a 2 s loop give 1.25: whole loops stay in the count.
    EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(0), 1.25f, 1e-3);
    animator->SetInteger("AnimState", 3);
    Frames(15);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateNormalizedTime(0), 1.0f);
}

TEST_F(AnimatorTest, TriggerFiresOnceAndExitTimeReturns) {
    animator->SetInteger("AnimState", 3);
    animator->SetTrigger("Attack");
    // The trigger is tied to Shoot, so it waits, still set, while this frame goes from Idle to
    // Shoot; the next frame uses it up.
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Shoot");
    EXPECT_TRUE(animator->GetBool("Attack"));
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Fire");
    Frames(3);
    EXPECT_EQ(animator->CurrentStateName(), "Fire");  // 0.3 of 0.4 s: not cut short by AnimState
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Shoot");
    Frames(3);
    EXPECT_EQ(animator->CurrentStateName(), "Shoot");  // trigger was consumed
}

TEST_F(AnimatorTest, PlayJumpsAtOnceOnGameTime) {
    animator->SetInteger("AnimState", 2);
    // AnimState is 2 already, so the steps below have no reason to leave Run.
    animator->Play("Run", 0.5f);
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    EXPECT_FALSE(animator->IsInTransition());
    Time::SetTimeScale(0);
    Frames(3);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateNormalizedTime(0), 0.5f);
}

TEST_F(AnimatorTest, UnknownNamesAreReportedOnceAndChangeNothing) {
    LogCapture log;
    animator->SetInteger("Speed", 3);
    animator->SetInteger("Speed", 4);
    animator->Play("Dance");
    // One for Speed, though set twice, and one for Dance.
    EXPECT_EQ(log.warnings.size(), 2u);
    EXPECT_EQ(animator->GetInteger("Speed"), 0);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST(AnimatorSetupTest, BrokenControllerNamesAreReportedAtCreation) {
    Engine engine;
    LogCapture log;
    auto c = EnemyController();
    // The target and the parameter are both unknown, and each is reported on its own.
    c->transitions.push_back({"", "Jump", {{"Grounded", Ctrl::ConditionMode::IfNot, 0}}, 0, 0});
    GameObject::Create("Zombie")->AddComponent<Animator>()->SetController(c);
    EXPECT_TRUE(log.Contains("no state 'Jump'"));
    EXPECT_TRUE(log.Contains("no parameter 'Grounded'"));
}

TEST(AnimatorSetupTest, WithoutControllerItDoesNothing) {
    Engine engine;
    auto* animator = GameObject::Create("Panel")->AddComponent<Animator>();
    engine.Step(kFrame);
    EXPECT_EQ(animator->CurrentStateName(), "");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateNormalizedTime(0), 0);
}

}  // namespace
