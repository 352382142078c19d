#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "ai/AI.h"
#include "platform/anim/Animation.h"
#include "platform/content/ContentFolder.h"
#include "platform/engine/Engine.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/math/Math.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/Preferences.h"
#include "support/ShippedContent.h"

namespace {

using EnemyRolesTest = ShippedContent;

// The starting rifle's head shot kills every role but the brute at every tier; the brute
// takes two (or a better rifle).
TEST_F(EnemyRolesTest, AHeadShotOfTheStartingRifleKillsEveryRoleButTheBrute) {
    const GameObject* player = engine.Template("Player");
    ASSERT_NE(player, nullptr);
    const PlayerWeapons* weapons = player->GetComponentInChildren<PlayerWeapons>(true);
    ASSERT_TRUE(weapons && weapons->firstWeapon >= 0 &&
                weapons->firstWeapon < static_cast<int>(weapons->weaponOrder.size()));
    const WeaponBehavior* rifle =
        weapons->weaponOrder[static_cast<size_t>(weapons->firstWeapon)]->GetComponent<WeaponBehavior>();
    ASSERT_NE(rifle, nullptr);
    const float headShot = rifle->damage * rifle->headShotMultiplier;
    struct Case {
        const char* role;
        int headShots;  // that kill it
    };
    for (Case c :
         {Case{"Walker", 1}, Case{"Runner", 1}, Case{"Rifleman", 1}, Case{"Marksman", 1}, Case{"Brute", 2}})
        for (int tier = 1; tier <= 3; ++tier) {
            const std::string name = c.role + std::to_string(tier);
            const GameObject* enemy = engine.Template(name);
            ASSERT_NE(enemy, nullptr) << name;
            const float hitPoints = enemy->GetComponent<CharacterDamage>()->hitPoints;
            EXPECT_LE(hitPoints, headShot * c.headShots) << name;
            EXPECT_GT(hitPoints, headShot * (c.headShots - 1)) << name;
        }
}

// A shot that meets the drawn head scores a head shot, and one that misses it does not:
// the head collider sits on the face sphere with its radius. Each figure is a person with
// two arms and two legs, hung from the joints its clips swing.
TEST_F(EnemyRolesTest, TheHeadColliderIsTheDrawnHeadOnAFigureWithLimbs) {
    for (const char* role : {"Walker", "Runner", "Brute", "Rifleman", "Marksman"})
        for (int tier = 1; tier <= 3; ++tier) {
            const std::string name = role + std::to_string(tier);
            const GameObject* enemy = engine.Template(name);
            ASSERT_NE(enemy, nullptr) << name;
            const Transform* head = enemy->transform().Find("Head");
            const Transform* face = enemy->transform().Find("Model/Face");
            ASSERT_TRUE(head && face) << name;
            const auto* collider = head->gameObject()->GetComponent<SphereCollider>();
            ASSERT_NE(collider, nullptr) << name;
            const Vec3 drawn = face->lossyScale() / 2.0f;
            EXPECT_LT(glm::distance(head->position(), face->position()), 0.01f) << name;
            EXPECT_NEAR(collider->radius(), std::max({drawn.x, drawn.y, drawn.z}), 0.01f) << name;
            for (const char* limb : {"Model/Shoulder L/Arm L", "Model/Shoulder R/Arm R", "Model/Hip L/Leg L",
                                     "Model/Hip R/Leg R"})
                EXPECT_NE(enemy->transform().Find(limb), nullptr) << name << " " << limb;
        }
}

// Two copies of one shipped figure, as a wave spawns them, each swing their legs by their
// own clip: one walking, one standing, and the walker's hips move as its clip plays.
TEST_F(EnemyRolesTest, SpawnedFiguresSwingTheirLegsEachByItsOwnClip) {
    for (const char* role : {"Walker", "Rifleman"}) {
        const GameObject* original = engine.Template(std::string(role) + "1");
        ASSERT_NE(original, nullptr) << role;
        GameObject* walker = GameObject::Spawn(*original, Vec3(0, -50, 0), Quat(1, 0, 0, 0));
        GameObject* stander = GameObject::Spawn(*original, Vec3(5, -50, 0), Quat(1, 0, 0, 0));
        auto* walk = walker->GetComponentInChildren<Animation>();
        auto* stand = stander->GetComponentInChildren<Animation>();
        ASSERT_TRUE(walk && stand) << role;
        for (GameObject* go : {walker, stander})
            for (AI* ai : go->GetComponents<AI>()) ai->SetEnabled(false);  // the clips alone
        walk->Play("walk");
        stand->Play("idle");
        Transform* hip = walker->transform().Find("Model/Hip L");
        Transform* restingHip = stander->transform().Find("Model/Hip L");
        ASSERT_TRUE(hip && restingHip) << role;
        float swing = 0, restingSwing = 0;
        const Quat start = hip->localRotation(), restingStart = restingHip->localRotation();
        for (int frame = 0; frame < 40; ++frame) {
            engine.Step(Time::kFixedStep);
            swing = std::max(swing, Math::Angle(start, hip->localRotation()));
            restingSwing = std::max(restingSwing, Math::Angle(restingStart, restingHip->localRotation()));
        }
        EXPECT_GT(swing, 10) << role;
        EXPECT_LT(restingSwing, swing / 2) << role;
    }
}

}  // namespace
