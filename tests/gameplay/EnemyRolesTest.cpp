#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/content/ContentFolder.h"
#include "platform/engine/Engine.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/prefs/Preferences.h"

namespace {

const std::filesystem::path Content = std::filesystem::path(SNIPER_TEST_FIXTURES) / "../../content";

// The starting rifle's head shot kills every role but the brute at every tier; the brute
// takes two (or a better rifle).
TEST(EnemyRolesTest, AHeadShotOfTheStartingRifleKillsEveryRoleButTheBrute) {
    Preferences::ResetMemoryStore();
    Engine engine;
    ContentFolder folder;
    std::string error;
    ASSERT_TRUE(folder.Open(Content, error)) << error;
    engine.SetContent(&folder);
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
    for (Case c : {Case{"Walker", 1}, Case{"Runner", 1}, Case{"Rifleman", 1}, Case{"Marksman", 1}, Case{"Brute", 2}})
        for (int tier = 1; tier <= 3; ++tier) {
            const std::string name = c.role + std::to_string(tier);
            const GameObject* enemy = engine.Template(name);
            ASSERT_NE(enemy, nullptr) << name;
            const float hitPoints = enemy->GetComponent<CharacterDamage>()->hitPoints;
            EXPECT_LE(hitPoints, headShot * c.headShots) << name;
            EXPECT_GT(hitPoints, headShot * (c.headShots - 1)) << name;
        }
}

}  // namespace
