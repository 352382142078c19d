#include <gtest/gtest.h>

#include <string>

#include "platform/fps/CharacterDamage.h"
#include "platform/math/Math.h"
#include "shooting/LastBullet.h"
#include "shooting/ShootingRig.h"

using namespace shooting_test;

namespace {

constexpr float kViewHeight = 1.72f;  // the rig's view: 0.92 m centre + 0.8 m camera rig

// The rifle's shot effects after each round, as its fire event calls them: a puff where
// the round landed, blood on a character it wounded and dust on anything else.
TEST(ImpactPuffTest, ARoundPuffsBloodOnAWoundedCharacterDustElsewhereAndNothingOnAMiss) {
    Input::Reset();
    Engine engine;
    for (const char* name : {"Projectile", "Dust", "Blood"}) engine.RegisterTemplate(name, [](GameObject&) {});
    ShootingRig rig = MakeShootingRig();
    rig.rifle->fireRate = 0;
    rig.rifle->recoil = 0;  // every round lands on the same spot
    auto* effects = rig.rifle->gameObject()->AddComponent<LastBullet>();
    effects->Bullets = Ref<GameObject>(engine.Template("Projectile"));
    effects->NormalCamera = Ref<Camera>(rig.camera->GetComponent<Camera>());
    effects->ImpactFX = Ref<GameObject>(engine.Template("Dust"));
    effects->BloodFX = Ref<GameObject>(engine.Template("Blood"));
    Frame(engine, 2);
    struct Case {
        const char* name;
        const char* target;  // what stands 10 m down the view
        const char* puff;    // null: none
    };
    for (const Case c : {Case{"miss", nullptr, nullptr}, Case{"wall", "Wall", "Dust"},
                         Case{"character", "Enemy", "Blood"}, Case{"body", "Dead", "Dust"}}) {
        SCOPED_TRACE(c.name);
        Ref<GameObject> target;
        if (c.target) {
            target = Ref<GameObject>(MakeBox(c.target, Vec3(0, kViewHeight, 10), Vec3(2, 2, 1), 10)->gameObject());
            if (std::string(c.target) != "Wall") target->AddComponent<CharacterDamage>()->hitPoints = 1000;
            if (std::string(c.target) == "Dead") target->GetComponent<CharacterDamage>()->ApplyDamage(2000, {});
        }
        rig.rifle->bulletsLeft = 5;
        Press(engine, "Fire");
        effects->FinalBullet();
        for (const char* puff : {"Dust", "Blood"}) {
            GameObject* spawned = GameObject::Find(puff);
            const bool expected = c.puff && std::string(c.puff) == puff;
            ASSERT_EQ(spawned != nullptr, expected) << puff;
            if (!spawned) continue;
            // On the near face of the box, a little toward the player.
            EXPECT_LT(Math::Distance(spawned->transform().position(), Vec3(0, kViewHeight, 9.4f)), 0.05f);
            GameObject::Destroy(spawned);
        }
        if (target) GameObject::Destroy(target.Get());
        Frame(engine);
    }
}

}  // namespace
