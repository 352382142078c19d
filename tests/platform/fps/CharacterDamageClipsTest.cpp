#include <gtest/gtest.h>

#include <string>

#include "platform/anim/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/fps/CharacterDamage.h"
#include "support/LogCapture.h"

namespace {

// A walking character's model flinches on a hit it survives, over the walk, and goes limp
// at death, its ground shadow hidden; a model without a flinch clip takes hits quietly.
TEST(CharacterDamageClipsTest, AHitFlinchesOverTheWalkAndDeathStopsEveryClip) {
    Engine engine;
    for (const bool hasFlinch : {true, false}) {
        SCOPED_TRACE(hasFlinch ? "with a hit clip" : "without one");
        GameObject* body = GameObject::Create("Walker");
        auto* damage = body->AddComponent<CharacterDamage>();
        damage->hitPoints = 100;
        damage->fallTime = 0;
        GameObject* shadow = GameObject::Create(CharacterDamage::kShadowChild, &body->transform());
        auto* anim = GameObject::Create("Model", &body->transform())->AddComponent<Animation>();
        anim->AddClip({"walk", 1.0f, WrapMode::Loop, 0, 1});
        if (hasFlinch) anim->AddClip({CharacterDamage::kHitClip, 0.3f, WrapMode::Once, 1, 1});
        anim->Play("walk");
        LogCapture log;
        EXPECT_FALSE(damage->ApplyDamage(10, DamageInfo{}));
        EXPECT_EQ(anim->IsPlaying(CharacterDamage::kHitClip), hasFlinch);
        EXPECT_TRUE(anim->IsPlaying("walk"));
        EXPECT_TRUE(log.warnings.empty());
        EXPECT_TRUE(damage->ApplyDamage(100, DamageInfo{}));
        EXPECT_FALSE(anim->isPlaying());
        EXPECT_FALSE(shadow->activeSelf());
        GameObject::Destroy(body);
        engine.Step(0.1f);
    }
}

// A model with death clips throws its limbs the way the shot pushes the body: a shot from in
// front plays the backward fall, one from behind the forward fall, one from the right the
// fall to the left. The pose holds while the body lies. A flinch plays once even where the
// owner set every clip to loop, and a head shot flinches from the head.
TEST(CharacterDamageClipsTest, DeathClipFollowsTheShotsDirectionAndFlinchesPlayOnce) {
    Engine engine;
    struct Case {
        Vec3 attacker;  // relative to the body, which faces +z
        const char* fall;
    };
    for (const Case& c : {Case{{0, 0, 20}, "death_back"}, Case{{0, 0, -20}, "death_front"},
                          Case{{20, 0, 1}, "death_left"}, Case{{-20, 0, 1}, "death_right"}}) {
        SCOPED_TRACE(c.fall);
        GameObject* body = GameObject::Create("Walker");
        auto* damage = body->AddComponent<CharacterDamage>();
        damage->hitPoints = 100;
        auto* anim = GameObject::Create("Model", &body->transform())->AddComponent<Animation>();
        for (const char* name : CharacterDamage::kDeathClips)
            anim->AddClip({name, 0.5f, WrapMode::Loop, 0, 1});
        anim->AddClip({CharacterDamage::kHitClip, 0.3f, WrapMode::Loop, 1, 1});
        anim->AddClip({CharacterDamage::kHeadHitClip, 0.3f, WrapMode::Loop, 1, 1});
        GameObject* attacker = GameObject::Create("Shooter");
        attacker->transform().SetPosition(c.attacker);
        DamageInfo head{attacker};
        head.headShot = true;
        EXPECT_FALSE(damage->ApplyDamage(10, head));
        EXPECT_TRUE(anim->IsPlaying(CharacterDamage::kHeadHitClip));
        EXPECT_FALSE(anim->IsPlaying(CharacterDamage::kHitClip));
        for (int i = 0; i < 30; ++i) engine.Step(0.02f);
        EXPECT_FALSE(anim->IsPlaying(CharacterDamage::kHeadHitClip)) << "the flinch loops";
        EXPECT_TRUE(damage->ApplyDamage(100, DamageInfo{attacker}));
        for (int i = 0; i < 60; ++i) engine.Step(0.02f);
        for (const char* name : CharacterDamage::kDeathClips)
            EXPECT_EQ(anim->IsPlaying(name), std::string(name) == c.fall) << name;
        GameObject::Destroy(body);
        GameObject::Destroy(attacker);
        engine.Step(0.1f);
    }
}

}  // namespace
