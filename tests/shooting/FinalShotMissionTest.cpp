#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ads/AdMobManager.h"
#include "ai/AI.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PauseManager.h"
#include "host/headless/App.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Time.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerInput.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "shooting/FinalShotCamera.h"
#include "shooting/ScopeHandler.h"
#include "shooting/ShootBullet.h"
#include "support/MissionBoot.h"

namespace {

// The first mission of the shipped game, played up to its last enemy; the player's rifle
// then takes the deciding shot.
class FinalShotMissionTest : public MissionBoot {
protected:
    static bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

    std::vector<CharacterDamage*> LiveEnemies() {
        std::vector<CharacterDamage*> out;
        for (AI* ai : FindObjectsOfType<AI>())
            if (auto* body = ai->gameObject()->GetComponent<CharacterDamage>(); body && !body->dead())
                out.push_back(body);
        return out;
    }

    // Every wave goes down to scripted kills except the last wave's last enemy.
    CharacterDamage* PlayToTheLastEnemy(GameObject* player) {
        const std::vector<Wave>& waves = LevelManager::Instance()->level()->waves;
        Advance(1.6f);
        for (size_t w = 0; w < waves.size(); ++w) {
            std::vector<CharacterDamage*> enemies = LiveEnemies();
            if (w + 1 == waves.size()) enemies.pop_back();
            for (CharacterDamage* enemy : enemies) {
                enemy->ApplyDamage(1000, DamageInfo{player, false, false, true});
                Advance(kFrame);
            }
            if (w + 1 < waves.size()) Advance(3.6f);
        }
        std::vector<CharacterDamage*> left = LiveEnemies();
        return left.size() == 1 ? left.front() : nullptr;
    }

    // Points the player's view at the enemy's chest and pulls the trigger, until it dies.
    bool ShootDown(PlayerCharacter& player, CharacterDamage& enemy) {
        WeaponBehavior* rifle = player.Weapons()->CurrentWeaponBehavior();
        if (!rifle) return false;
        for (int tries = 0; tries < 10 && !enemy.dead(); ++tries) {
            Transform& view = player.viewCamera->transform();
            const Vec3 chest = enemy.transform().position() + Vec3(0, 1.2f, 0);
            view.SetRotation(Math::LookRotation(chest - view.position()));
            rifle->Fire();
            if (!enemy.dead()) Advance(rifle->fireRate + 0.1f);
        }
        return enemy.dead();
    }
};

// A new player's: the tutorial's hint is up, and gives way to the flight.
TEST_F(FinalShotMissionTest, TheKillingShotOnTheLastEnemyFliesBeforeTheVictory) {
    Preferences::Store().SetInt("TutorialDone", 0);
    Advance(8);
    GameManager* game = GameManager::Instance();
    ASSERT_TRUE(game->winInstructions);
    Button* start =
        game->winInstructions->transform().Find("Panel/btnStart")->gameObject()->GetComponent<Button>();
    ASSERT_TRUE(start && start->Click());
    Advance(0.1f);
    for (int line = 0; line < 2; ++line) {
        At("Tutorial/Window/btnNext")->GetComponent<Button>()->Click();
        Advance(kFrame);
    }
    const Text* hint = At("Tutorial/Hints/Look")->GetComponent<Text>();
    ASSERT_TRUE(Canvas::IsDrawn(*hint));
    GameObject* playerObj = game->player.Get();
    auto* player = playerObj->GetComponent<PlayerCharacter>();
    auto* input = playerObj->GetComponent<PlayerInput>();
    ASSERT_TRUE(player && input);

    CharacterDamage* last = PlayToTheLastEnemy(playerObj);
    ASSERT_NE(last, nullptr);
    const ShootBullet* bullet = ShootBullet::ins.Get();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->State, ShootBullet::Idle) << "scripted kills are no shots to replay";
    EXPECT_FALSE(ShootBullet::lastEnemy);

    Text* kills = game->txtTargetEnemy.Get();
    ASSERT_NE(kills, nullptr);
    const std::string before = kills->text;
    AdMobManager* ads = AdMobManager::Live();
    ASSERT_TRUE(ads && ads->bannerView1);
    const BannerView* banner = ads->bannerView1.get();
    ASSERT_TRUE(banner->visible());
    std::vector<std::string> up;  // what shows over the game before the shot
    for (const char* overlay : {"WinObjective", "WinControls", "CombatHud/Panel"})
        if (Shown(Ref<GameObject>(GameObject::Find(overlay)))) up.push_back(overlay);
    EXPECT_FALSE(up.empty());
    ASSERT_TRUE(ShootDown(*player, *last));
    EXPECT_TRUE(ShootBullet::lastEnemy);
    EXPECT_EQ(bullet->State, ShootBullet::Launch);
    EXPECT_EQ(kills->text, before) << "the kill counts only once the replayed round lands";
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(input->inputEnabled);
    // Neither Escape nor the HUD's pause button pauses over the flight: the pause's slow
    // time would fight the flight's, and the victory would come up under the pause.
    Input::SetButton("Back", true);
    Advance(kFrame);
    Input::SetButton("Back", false);
    Button* pause = game->winMain->transform().Find("btnPause")->gameObject()->GetComponent<Button>();
    ASSERT_NE(pause, nullptr);
    pause->Click();
    Advance(kFrame);
    EXPECT_EQ(FindObjectOfType<PauseManager>(), nullptr);
    EXPECT_EQ(Time::timeScale(), 0);
    // Over the flight (drawn after the frame of the shot) the screen holds the world and the round alone.
    for (const char* overlay : {"WinObjective", "WinControls", "CombatHud/Panel"})
        EXPECT_FALSE(Shown(Ref<GameObject>(GameObject::Find(overlay)))) << overlay;
    EXPECT_FALSE(banner->visible()) << "the top banner over the bullet camera";
    EXPECT_FALSE(Canvas::IsDrawn(*hint)) << "the tutorial's hint over the bullet camera";

    // What the bullet's view shows: the bullet camera is on top and draws none of the
    // player's held weapon, which sits right beside the muzzle it starts from.
    const Camera* top = nullptr;
    for (const Camera* c : Camera::AllEnabled())
        if (!top || c->depth > top->depth) top = c;
    ASSERT_EQ(top, bullet->BulletCam.Get());
    std::vector<MeshRenderer*> held;
    player->weaponObj->GetComponentsInChildren<MeshRenderer>(held, true);
    EXPECT_FALSE(held.empty());
    for (const MeshRenderer* part : held)
        EXPECT_EQ(top->cullingMask & (1 << part->gameObject()->layer), 0) << part->gameObject()->name;

    // The bullet flies into the body, which stays where it fell.
    const Ref<GameObject> body(last->gameObject());
    int frames = 0;
    while (bullet->State != ShootBullet::Done && frames++ < 6000) {
        Advance(kFrame);
        EXPECT_FALSE(Shown(game->winVictory)) << "the victory waits for the bullet";
        EXPECT_TRUE(Shown(body)) << "the target's body is in the bullet's view";
        if (HasFailure()) break;
    }
    EXPECT_EQ(bullet->State, ShootBullet::Done);
    EXPECT_EQ(Time::timeScale(), 1);
    const std::string after = kills->text;
    EXPECT_EQ(after.substr(0, after.find('/')), after.substr(after.find('/') + 1)) << "the wave's last kill";
    EXPECT_GT(body->transform().up().y, 0.99f) << "it falls only once the game runs again";
    // The bullet's camera stays on the body while it falls, then hands the view back.
    Advance(ShootBullet::kCameraOffTime - 2 * kFrame);
    EXPECT_TRUE(bullet->BulletCam->enabled());
    EXPECT_FALSE(input->inputEnabled) << "the player watches the fall";
    EXPECT_LT(body->transform().up().y, 0.1f) << "the body lies on the ground in the bullet's view";
    EXPECT_FALSE(Shown(Ref<GameObject>(GameObject::Find("WinObjective")))) << "over the fall too";
    Advance(3 * kFrame);
    EXPECT_FALSE(bullet->BulletCam->enabled());
    EXPECT_TRUE(input->inputEnabled);
    for (const std::string& overlay : up)
        EXPECT_TRUE(Shown(Ref<GameObject>(GameObject::Find(overlay)))) << overlay << " is not back";
    EXPECT_TRUE(banner->visible()) << "the banner is not back";
    Advance(2.6f - ShootBullet::kCameraOffTime);
    EXPECT_TRUE(Shown(game->winVictory));
    EXPECT_FALSE(input->inputEnabled) << "no shot behind the victory";
}

}  // namespace
