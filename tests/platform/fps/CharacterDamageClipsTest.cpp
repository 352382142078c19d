#include <gtest/gtest.h>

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

}  // namespace
