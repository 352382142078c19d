#include <gtest/gtest.h>

#include "platform/content/ContentFolder.h"
#include "platform/engine/Engine.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/NpcRegistry.h"
#include "platform/fps/NpcSpawner.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerWalker.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/WeaponBehavior.h"
#include "support/LogCapture.h"

namespace {

// The shipped level with the shipped player: the player stands on the rooftop, and from
// the roof's edge its sniper rifle kills a character with one shot to the head.
TEST(TestLevelCharacters, PlayerTemplateOnTheRoofHeadShotsACharacter) {
    Engine engine;
    ContentFolder content;
    std::string error;
    ASSERT_TRUE(content.Open(SNIPER_SOURCE_CONTENT, error)) << error;
    engine.SetContent(&content);
    LogCapture log;
    ASSERT_TRUE(engine.LoadScene("TestLevel"));
    engine.Step(Time::kFixedStep);

    ASSERT_NE(NpcRegistry::Find(), nullptr);
    GameObject* start = GameObject::Find("PlayerStart");
    GameObject* tmpl = engine.Template("Player");
    ASSERT_NE(tmpl, nullptr);
    GameObject* playerObj = GameObject::Spawn(*tmpl, start->transform().position() + Vec3(0, 1, 0),
                                              start->transform().rotation());
    for (int i = 0; i < 60; ++i) engine.Step(Time::kFixedStep);
    EXPECT_EQ(log.warnings, std::vector<std::string>{});
    auto* walker = playerObj->GetComponent<PlayerWalker>();
    EXPECT_TRUE(walker->grounded);
    EXPECT_NEAR(playerObj->transform().position().y, 12.9f, 0.1f);  // capsule centre on the roof
    auto* player = playerObj->GetComponent<PlayerCharacter>();
    WeaponBehavior* rifle = player->Weapons()->CurrentWeaponBehavior();
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->weaponName, "CARBINE");  // a fresh install's equipped weapon
    EXPECT_EQ(FindObjectsOfType<NpcSpawner>().size(), 1u);

    GameObject* zombie = GameObject::Find("Characters/Zombie 1");
    ASSERT_NE(zombie, nullptr);
    GameObject* view = player->viewCamera.Get();
    playerObj->transform().SetPosition(Vec3(-14.6f, 12.9f, 14));  // the parapet, facing the yard
    engine.Step(Time::kFixedStep);
    view->transform().LookAt(zombie->transform().Find("Head")->position());
    ASSERT_TRUE(rifle->Fire());
    ASSERT_TRUE(player->lastShot().hitObject);
    EXPECT_EQ(player->lastShot().hitObject->name, "Head");
    EXPECT_TRUE(player->lastShot().headShot);
    EXPECT_TRUE(zombie->GetComponent<CharacterDamage>()->dead());
}

}  // namespace
