#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/math/Math.h"
#include "shooting/LastBullet.h"
#include "shooting/ShootingRig.h"

using namespace shooting_test;

namespace {

constexpr float kViewHeight = 1.72f;  // the rig's view: 0.92 m centre + 0.8 m camera rig

std::shared_ptr<AudioClip> Clip(const char* name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->length = 0.5f;
    return clip;
}

// The rifle's shot effects after each round, as its fire event calls them: a puff and a
// sound where the round landed, blood on a character it wounded and dust on anything
// else, and the spent case's ring at the muzzle whatever it hit.
TEST(ImpactPuffTest, ARoundPuffsBloodOnAWoundedCharacterDustElsewhereAndNothingOnAMiss) {
    Engine engine;
    Earshot earshot;
    const SilentAudio& audio = earshot.audio;
    for (const char* name : {"Projectile", "Dust", "Blood", "Wound"})
        engine.RegisterTemplate(name, [](GameObject&) {});
    ShootingRig rig = MakeShootingRig();
    rig.rifle->fireRate = 0;
    rig.rifle->recoil = 0;  // every round lands on the same spot
    auto* effects = rig.rifle->gameObject()->AddComponent<LastBullet>();
    effects->Bullets = Ref<GameObject>(engine.Template("Projectile"));
    effects->NormalCamera = Ref<Camera>(rig.camera->GetComponent<Camera>());
    effects->ImpactFX = Ref<GameObject>(engine.Template("Dust"));
    effects->BloodFX = Ref<GameObject>(engine.Template("Blood"));
    effects->WoundFX = Ref<GameObject>(engine.Template("Wound"));
    effects->ImpactSound = Clip("impact");
    effects->BloodSound = Clip("wound");
    effects->ShellSound = Clip("shell");
    GameObject* muzzle = GameObject::Create("Muzzle");
    muzzle->transform().SetParent(&rig.rifle->transform(), false);
    effects->MuzzlePoint = Ref<GameObject>(muzzle);
    Frame(engine, 2);
    struct Case {
        const char* name;
        const char* target;  // what stands 10 m down the view
        const char* puff;    // null: none
        const char* sound;   // heard at the hit point; null: none
    };
    for (const Case c :
         {Case{"miss", nullptr, nullptr, nullptr}, Case{"wall", "Wall", "Dust", "impact"},
          Case{"character", "Enemy", "Blood", "wound"}, Case{"body", "Dead", "Dust", "impact"}}) {
        SCOPED_TRACE(c.name);
        Ref<GameObject> target;
        if (c.target) {
            target =
                Ref<GameObject>(MakeBox(c.target, Vec3(0, kViewHeight, 10), Vec3(2, 2, 1), 10)->gameObject());
            if (std::string(c.target) != "Wall") target->AddComponent<CharacterDamage>()->hitPoints = 1000;
            if (std::string(c.target) == "Dead")
                target->GetComponent<CharacterDamage>()->ApplyDamage(2000, {});
        }
        rig.rifle->bulletsLeft = 5;
        Press(engine, "Fire");
        const size_t heard = audio.History().size();
        effects->FinalBullet();
        const std::vector<SilentAudio::Played> played(audio.History().begin() + heard, audio.History().end());
        ASSERT_EQ(played.size(), c.sound ? 2u : 1u);
        EXPECT_EQ(played[0].clip, "shell");
        EXPECT_LT(Math::Distance(played[0].position, effects->MuzzlePoint->transform().position()), 0.01f);
        if (c.sound) {
            EXPECT_EQ(played[1].clip, c.sound);
            EXPECT_EQ(played[1].spatialBlend, 1);
            // Heard from the post: a round landing 100 m out is not lost in the distance.
            EXPECT_GE(played[1].minDistance, 20);
        }
        for (const char* puff : {"Dust", "Blood"}) {
            GameObject* spawned = GameObject::Find(puff);
            const bool expected = c.puff && std::string(c.puff) == puff;
            ASSERT_EQ(spawned != nullptr, expected) << puff;
            if (!spawned) continue;
            // On the near face of the box, a little toward the player.
            EXPECT_LT(Math::Distance(spawned->transform().position(), Vec3(0, kViewHeight, 9.4f)), 0.05f);
            GameObject::Destroy(spawned);
        }
        // A wounded character keeps the mark where the round met him.
        const Transform* wound = target ? target->transform().Find("Wound") : nullptr;
        EXPECT_EQ(wound != nullptr, c.puff && std::string(c.puff) == "Blood");
        if (wound) EXPECT_LT(Math::Distance(wound->position(), Vec3(0, kViewHeight, 9.5f)), 0.05f);
        if (target) GameObject::Destroy(target.Get());
        Frame(engine);
    }
}

// A puff is sized by its distance from the view: on a wall at arm's length it is a small
// share of its size 40 m out, so it does not fill the screen.
TEST(ImpactPuffTest, APuffNearTheViewIsDrawnSmallerThanOneFarOff) {
    Engine engine;
    engine.RegisterTemplate("Projectile", [](GameObject&) {});
    engine.RegisterTemplate("Dust", [](GameObject&) {});
    ShootingRig rig = MakeShootingRig();
    rig.rifle->fireRate = 0;
    auto* effects = rig.rifle->gameObject()->AddComponent<LastBullet>();
    effects->Bullets = Ref<GameObject>(engine.Template("Projectile"));
    effects->NormalCamera = Ref<Camera>(rig.camera->GetComponent<Camera>());
    effects->ImpactFX = Ref<GameObject>(engine.Template("Dust"));
    Frame(engine, 2);
    float sizes[2] = {0, 0};
    const float distances[2] = {0.8f, 45};
    for (int i = 0; i < 2; ++i) {
        Ref<GameObject> wall(
            MakeBox("Wall", Vec3(0, kViewHeight, distances[i] + 0.5f), Vec3(4, 4, 1))->gameObject());
        Frame(engine);
        rig.rifle->bulletsLeft = 5;
        Press(engine, "Fire");
        effects->FinalBullet();
        GameObject* puff = GameObject::Find("Dust");
        ASSERT_NE(puff, nullptr);
        sizes[i] = puff->transform().localScale().x;
        GameObject::Destroy(puff);
        GameObject::Destroy(wall.Get());
        Frame(engine);
    }
    EXPECT_NEAR(sizes[1], 1, 0.001f) << "far off: its authored size";
    EXPECT_LT(sizes[0], 0.25f) << "at arm's length";
}

}  // namespace
