/*
 * Checks how an Animation component runs its clips: blend weights, times and playing flags,
 * without looking at poses. The fixture gives each test a fresh engine and one object with four
 * clips; a test starts clips by name, steps the engine in frames of 0.1 s and reads the state kept
 * per clip. Clips on the same layer fade into each other, while the one on layer 1 runs beside
 * them. The last two tests build their own objects, to show where clips come from: the own list, a
 * shared set or a template.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animation.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace {

constexpr float kFrame = 0.1f;

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        anim = GameObject::Create("Zombie")->AddComponent<Animation>();
        anim->AddClip({"idle", 2.0f, WrapMode::Loop, 0, 1});
        anim->AddClip({"walk", 1.0f, WrapMode::Loop, 0, 1});
        anim->AddClip({"shoot", 0.5f, WrapMode::Once, 0, 1});
        // The one clip on layer 1; the other three share layer 0.
        anim->AddClip({"wave", 1.0f, WrapMode::Loop, 1, 1});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }

    Engine engine;
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, CrossFadeBlendsWeightsOverTheFadeThenStopsTheOldClip) {
    anim->Play("idle");
    anim->CrossFade("walk", 0.4f);
    // Half of the fade: 0.2 of 0.4 s puts both weights at 0.5. The old clip plays on until the
    // fade is over.
    Frames(2);
    EXPECT_NEAR(anim->State("walk")->weight, 0.5f, 1e-4);
    EXPECT_NEAR(anim->State("idle")->weight, 0.5f, 1e-4);
    EXPECT_TRUE(anim->IsPlaying("idle"));
    Frames(2);
    EXPECT_FLOAT_EQ(anim->State("walk")->weight, 1.0f);
    EXPECT_FALSE(anim->IsPlaying("idle"));
    EXPECT_TRUE(anim->IsPlaying("walk"));
}

TEST_F(AnimationTest, CrossFadeLeavesOtherLayersAlone) {
    anim->Play("wave");
    anim->Play("idle");
    anim->CrossFade("walk", 0.2f);
    Frames(3);
    EXPECT_TRUE(anim->IsPlaying("wave"));
    EXPECT_FLOAT_EQ(anim->State("wave")->weight, 1.0f);
}

TEST_F(AnimationTest, CrossFadeToThePlayingClipKeepsItsTime) {
    anim->Play("idle");
    Frames(5);
    anim->CrossFade("idle", 0.3f);
    Frames(1);
    // Five frames and one more make 0.6 s; a restart at the fade would leave 0.1.
    EXPECT_NEAR(anim->State("idle")->time, 0.6f, 1e-4);
}

TEST_F(AnimationTest, OnceClipEndsAndLoopClipWraps) {
    anim->Play("shoot");
    anim->Play("wave");
    // 0.4 of 0.5 s, hence 0.8; the next frame reaches the end and stops the clip.
    Frames(4);
    EXPECT_TRUE(anim->IsPlaying("shoot"));
    EXPECT_NEAR(anim->State("shoot")->normalizedTime(), 0.8f, 1e-4);
    Frames(1);
    EXPECT_FALSE(anim->IsPlaying("shoot"));
    Frames(10);
    EXPECT_TRUE(anim->IsPlaying("wave"));
    // After 15 frames, 1.5 s of a 1 s loop: the whole loop is dropped and 0.5 remains.
    EXPECT_NEAR(anim->State("wave")->normalizedTime(), 0.5f, 1e-3);
}

TEST_F(AnimationTest, RunsOnGameTimeAndClipSpeed) {
    // Speed belongs to the state and Play leaves it as set: 0.2 s at speed 2 moves the clip by 0.4
    // s.
    anim->State("walk")->speed = 2;
    anim->Play("walk");
    Frames(2);
    EXPECT_NEAR(anim->State("walk")->time, 0.4f, 1e-4);
    Time::SetTimeScale(0);
    Frames(5);
    EXPECT_NEAR(anim->State("walk")->time, 0.4f, 1e-4);
}

TEST_F(AnimationTest, StopRewindsEveryClip) {
    anim->Play("walk");
    anim->Play("wave");
    Frames(2);
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(anim->State("walk")->time, 0);
}

TEST_F(AnimationTest, UnknownClipIsReportedOnceAndIgnored) {
    LogCapture log;
    EXPECT_FALSE(anim->Play("run"));
    anim->CrossFade("run", 0.3f);
    // Play and CrossFade share one warning for the same name. It is counted before ClipLength asks
    // for that name too.
    EXPECT_EQ(log.warnings.size(), 1u);
    EXPECT_FLOAT_EQ(anim->ClipLength("run"), 0);
}

TEST(AnimationContentTest, OwnClipOverridesTheClipSetAndPlayOnStartStarts) {
    Engine engine;
    GameObject* go = GameObject::Create("Model");
    go->SetActive(false);  // fields are set before creation, as content loading does
    auto* anim = go->AddComponent<Animation>();
    anim->clipSet.data = std::make_shared<AnimationClipSet>();
    anim->clipSet->clips = {{"idle", 2.0f, WrapMode::Loop, 0, 1}, {"run", 0.8f, WrapMode::Loop, 0, 1}};
    // Both lists hold run: the component's own 0.6 s wins over the set's 0.8 s, and idle, missing
    // here, is found in the set.
    anim->clips = {{"run", 0.6f, WrapMode::Once, 0, 1}};
    anim->playOnStart = "idle";
    go->SetActive(true);
    EXPECT_FLOAT_EQ(anim->ClipLength("run"), 0.6f);
    EXPECT_FLOAT_EQ(anim->ClipLength("idle"), 2.0f);
    EXPECT_TRUE(anim->IsPlaying("idle"));
}

// Copies of a template share its clips: each copy plays them with its own time and speed,
// a clip added to one copy stays its own, and a clip the template gains reaches the copies
// made after (not those made before).
TEST(AnimationCopyTest, CopiesShareTheTemplatesClipsAndKeepTheirOwnState) {
    Engine engine;
    GameObject* holder = GameObject::Create("Templates");
    holder->SetActive(false);
    GameObject* original = GameObject::Create("Zombie", &holder->transform());
    auto* templ = original->AddComponent<Animation>();
    templ->clips = {{"idle", 2.0f, WrapMode::Loop, 0, 1}, {"walk", 1.0f, WrapMode::Loop, 0, 1}};

    Animation* a = GameObject::Spawn(*original)->GetComponent<Animation>();
    Animation* b = GameObject::Spawn(*original)->GetComponent<Animation>();
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->clips.empty());  // shared, not copied
    a->Play("walk");
    a->State("walk")->speed = 2;
    b->Play("idle");
    a->AddClip({"wave", 0.5f, WrapMode::Once, 1, 1});
    // The step adds 0.5 s to the copy at speed 2 and 0.25 s to the other, so the speed set on one
    // copy does not reach the shared clips.
    engine.Step(0.25f);
    EXPECT_FLOAT_EQ(a->State("walk")->time, 0.5f);
    EXPECT_FALSE(b->IsPlaying("walk"));
    EXPECT_FLOAT_EQ(b->State("idle")->time, 0.25f);
    EXPECT_FLOAT_EQ(a->ClipLength("wave"), 0.5f);
    EXPECT_FLOAT_EQ(b->ClipLength("wave"), 0);
    EXPECT_FLOAT_EQ(templ->ClipLength("wave"), 0);

    templ->AddClip({"run", 0.6f, WrapMode::Loop, 0, 1});
    Animation* c = GameObject::Spawn(*original)->GetComponent<Animation>();
    EXPECT_FLOAT_EQ(c->ClipLength("run"), 0.6f);
    EXPECT_FLOAT_EQ(c->ClipLength("idle"), 2.0f);
    EXPECT_FLOAT_EQ(b->ClipLength("run"), 0);
    // A copy of a copy has the clips its original had, the inherited and its own.
    Animation* d = GameObject::Spawn(*a->gameObject())->GetComponent<Animation>();
    EXPECT_FLOAT_EQ(d->ClipLength("wave"), 0.5f);
    EXPECT_FLOAT_EQ(d->ClipLength("walk"), 1.0f);
}

}  // namespace
