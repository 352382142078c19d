#include <gtest/gtest.h>

#include "platform/anim/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/math/Math.h"
#include "support/LogCapture.h"

namespace {

constexpr float kFrame = 0.1f;

// A figure whose leg hangs from a hip joint turned 10 degrees about y at rest: "walk"
// swings the hip 0, 40, 0, -40 degrees about x over 1 s (looping), "wave" (another layer)
// adds 20 degrees once over 0.4 s.
class AnimationPoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* model = GameObject::Create("Model");
        hip = &GameObject::Create("Hip L", &model->transform())->transform();
        hip->SetLocalRotation(Math::Euler(0, 10, 0));
        GameObject::Create("Leg L", hip);
        anim = model->AddComponent<Animation>();
        AnimationClip idle{"idle", 2.0f, WrapMode::Loop, 0, 1};
        AnimationClip walk{"walk", 1.0f, WrapMode::Loop, 0, 1};
        walk.poses = {{"Hip L", {Vec3(0), Vec3(40, 0, 0), Vec3(0), Vec3(-40, 0, 0)}}};
        AnimationClip wave{"wave", 0.4f, WrapMode::Once, 1, 1};
        wave.poses = {{"Hip L", {Vec3(0), Vec3(20, 0, 0), Vec3(0)}}};
        for (const AnimationClip& c : {idle, walk, wave}) anim->AddClip(c);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    // The hip's swing about x beyond its rest, degrees.
    float Swing() const {
        const Quat swing = glm::inverse(Math::Euler(0, 10, 0)) * hip->localRotation();
        const float degrees = Math::EulerAngles(swing).x;
        return degrees > 180 ? degrees - 360 : degrees;
    }

    Engine engine;
    Animation* anim = nullptr;
    Transform* hip = nullptr;
};

TEST_F(AnimationPoseTest, APlayingClipSwingsThePartBetweenItsKeysAndWrapsToTheFirst) {
    anim->Play("walk");
    const struct {
        int frames;     // more frames from the last row
        float degrees;  // at 0.1 s a frame
    } rows[] = {{1, 16}, {1, 32}, {1, 32}, {4, -32}, {3, 0}, {2, 32}};
    for (const auto& row : rows) {
        Frames(row.frames);
        EXPECT_NEAR(Swing(), row.degrees, 0.05f) << anim->State("walk")->time;
    }
}

TEST_F(AnimationPoseTest, ACrossFadeBlendsThePosesAndAnotherLayerAddsToThem) {
    anim->Play("walk");
    Frames(2);  // walk at 32 degrees
    anim->CrossFade("idle", 0.4f);
    Frames(2);  // half way: walk at 0.4 s (16 degrees) weighs 0.5, idle swings nothing
    EXPECT_NEAR(Swing(), 0.5f * 16, 0.05f);
    Frames(2);
    EXPECT_NEAR(Swing(), 0, 0.05f) << "idle alone holds the rest pose";
    anim->CrossFade("wave", 0);
    Frames(2);  // wave at 0.2 s: its top, over the idle rest
    EXPECT_NEAR(Swing(), 20, 0.05f);
    Frames(3);
    EXPECT_FALSE(anim->IsPlaying("wave"));
    EXPECT_NEAR(Swing(), 0, 0.05f) << "the part is back at rest once the clip ended";
}

TEST_F(AnimationPoseTest, StoppingReturnsThePartToRestAndAMissingPartIsReported) {
    anim->Play("walk");
    Frames(3);
    anim->Stop();
    Frames(1);
    EXPECT_NEAR(Swing(), 0, 0.05f);
    EXPECT_NEAR(Math::EulerAngles(hip->localRotation()).y, 10, 0.05f) << "the rest rotation is kept";
    LogCapture log;
    AnimationClip limp{"limp", 1.0f, WrapMode::Loop, 0, 1};
    limp.poses = {{"Hip R", {Vec3(10, 0, 0)}}};
    anim->AddClip(limp);
    anim->Play("limp");
    Frames(1);
    EXPECT_TRUE(log.Contains("'Hip R', which is not below it"));
}

}  // namespace
