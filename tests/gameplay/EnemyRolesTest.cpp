#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/content/ContentFolder.h"
#include "platform/engine/Engine.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/WeaponBehavior.h"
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

}  // namespace
