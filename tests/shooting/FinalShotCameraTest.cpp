#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/content/ContentFolder.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/math/Math.h"
#include "shooting/FinalShotCamera.h"
#include "shooting/ShootBullet.h"
#include "shooting/ShootingRig.h"

using namespace shooting_test;

namespace {

constexpr float kViewHeight = 1.72f;  // the rig's view: 0.92 m centre + 0.8 m camera rig

// The mission scene's bullet camera and its final-shot trigger watching the player's
// rifle, with a row of enemies straight down the player's view and a stand-in for the
// enemy tally: it counts their deaths and sets lastEnemy with the death that ends them.
class FinalShotCameraTest : public ::testing::Test {
protected:
    FinalShotCameraTest() {
        Time::SetTimeScale(1);
        std::string error;
        EXPECT_TRUE(folder.Open(std::filesystem::path(SNIPER_TEST_FIXTURES) / "../../content", error))
            << error;
        engine.SetContent(&folder);
        rig.rifle->fireRate = 0;  // only the input can hold a shot back
        rig.rifle->bulletsLeft = rig.rifle->magazineSize = 5;
        GameObject* manager = GameObject::Create("GameManager");
        shoot = manager->AddComponent<ShootBullet>();
        shoot->BulletCam = Ref<Camera>(GameObject::Create("Bullet Camera")->AddComponent<Camera>());
        shoot->BulletCam->SetEnabled(false);
        trigger = manager->AddComponent<FinalShotCamera>();
        trigger->player = Ref<PlayerCharacter>(rig.main);
        Frame(engine, 2);
    }
    ~FinalShotCameraTest() override { Time::SetTimeScale(1); }

    // An enemy `distance` m down the view, its body across the line of fire.
    CharacterDamage* AddEnemy(float distance, float hitPoints) {
        BoxCollider* box = MakeBox("Enemy", Vec3(0, kViewHeight, distance), Vec3(1, 1, 1), 10);
        auto* enemy = box->gameObject()->AddComponent<CharacterDamage>();
        enemy->hitPoints = hitPoints;
        enemy->deathEvent.Add([this](CharacterDamage&) { ShootBullet::lastEnemy = ++deaths == enemies; });
        ++enemies;
        return enemy;
    }
    // Takes a dead enemy out of the line of fire, as its body goes down.
    static void Remove(CharacterDamage* enemy) { enemy->gameObject()->SetActive(false); }

    void Shoot() { Press(engine, "Fire"); }
    int RunFlight(int cap = 1000) {
        int frames = 0;
        while (trigger->flying() && frames++ < cap) Frame(engine);
        return frames;
    }
    void ExpectPlaying(bool controls) {
        EXPECT_EQ(rig.input->inputEnabled, controls);
        EXPECT_EQ(scope.handler->enabled(), controls);
    }

    ContentFolder folder;  // outlives the engine
    Engine engine;
    ShootingRig rig = MakeShootingRig();
    Scope scope = AddScope(rig);
    ShootBullet* shoot = nullptr;
    FinalShotCamera* trigger = nullptr;
    int enemies = 0;
    int deaths = 0;
};

TEST_F(FinalShotCameraTest, TheShotThatKillsTheLastEnemyFliesWithThePlayerOffUntilItLands) {
    CharacterDamage* first = AddEnemy(10, 40);
    CharacterDamage* last = AddEnemy(20, 80);
    first->ApplyDamage(100, DamageInfo{});  // not a shot: nothing to replay
    Remove(first);
    ASSERT_FALSE(ShootBullet::lastEnemy);

    Shoot();  // 50 of 80: a hit, no kill
    EXPECT_FALSE(last->dead());
    EXPECT_FALSE(trigger->flying());

    Input::SetButton("Fire", true);
    Frame(engine);
    Input::SetButton("Fire", false);
    ASSERT_TRUE(last->dead());
    ASSERT_TRUE(trigger->flying());
    EXPECT_EQ(shoot->State, ShootBullet::Launch);
    EXPECT_EQ(Time::timeScale(), 0);
    const ShotInfo& shot = rig.main->lastShot();
    EXPECT_NEAR(Math::Distance(shoot->TargetPos, shot.hitPoint), 0, 1e-4f);
    EXPECT_NEAR(shoot->Distance, Math::Distance(shot.muzzlePoint, shot.hitPoint), 1e-4f);
    EXPECT_NEAR(shoot->StartPos.z - shot.muzzlePoint.z, 0.6f, 1e-3f) << "the bullet starts along the shot";
    ExpectPlaying(false);

    // Over the flight neither "Fire" nor "Zoom" acts.
    const int32_t rounds = rig.rifle->bulletsLeft;
    Frame(engine);
    Shoot();
    Press(engine, "Zoom");
    EXPECT_EQ(rig.rifle->bulletsLeft, rounds);
    EXPECT_FALSE(ScopeHandler::toggleZoom);
    EXPECT_FALSE(scope.overlay->activeSelf());

    RunFlight();
    EXPECT_EQ(shoot->State, ShootBullet::Done);
    EXPECT_EQ(Time::timeScale(), 1);
    Frame(engine);
    ExpectPlaying(true);
    Shoot();
    EXPECT_EQ(rig.rifle->bulletsLeft, rounds - 1) << "the rifle answers again";
    Press(engine, "Zoom");
    EXPECT_TRUE(ScopeHandler::toggleZoom);
}

TEST_F(FinalShotCameraTest, KillsThatLeaveAnEnemyOrAreNotShotsDoNotFly) {
    CharacterDamage* first = AddEnemy(10, 40);
    CharacterDamage* last = AddEnemy(20, 40);
    Shoot();
    ASSERT_TRUE(first->dead());
    EXPECT_FALSE(ShootBullet::lastEnemy);
    EXPECT_FALSE(trigger->flying());

    last->ApplyDamage(100, DamageInfo{rig.player, false, false, false});  // the last, but no shot
    EXPECT_TRUE(ShootBullet::lastEnemy);
    Frame(engine);
    EXPECT_FALSE(trigger->flying());
    EXPECT_EQ(shoot->State, ShootBullet::Idle);
    EXPECT_EQ(Time::timeScale(), 1);
    ExpectPlaying(true);

    Remove(first);
    Shoot();  // into a dead body: no kill
    EXPECT_FALSE(rig.main->lastShot().killed);
    EXPECT_FALSE(trigger->flying());
}

TEST_F(FinalShotCameraTest, PlaysOnceAMission) {
    AddEnemy(10, 40);
    Shoot();
    ASSERT_TRUE(trigger->flying());
    RunFlight();

    CharacterDamage* straggler = AddEnemy(5, 40);  // a character no tally counts
    ShootBullet::lastEnemy = true;
    Shoot();
    ASSERT_TRUE(straggler->dead());
    EXPECT_FALSE(trigger->flying());
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(FinalShotCameraTest, AMissingBulletTemplateLeavesThePlayerInControl) {
    engine.SetContent(nullptr);
    AddEnemy(10, 40);
    Shoot();
    EXPECT_FALSE(trigger->flying());
    EXPECT_EQ(Time::timeScale(), 1);
    ExpectPlaying(true);
}

TEST_F(FinalShotCameraTest, LeavingTheSceneInFlightGivesTheControlsBack) {
    AddEnemy(10, 40);
    Shoot();
    ASSERT_TRUE(trigger->flying());
    GameObject::Destroy(shoot->gameObject());
    Frame(engine, 2);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(rig.input->inputEnabled);
}

// A round that passes through the last two enemies replays its flight to the farther one.
TEST_F(FinalShotCameraTest, ARoundThroughTheLastTwoEnemiesFliesToTheFartherOne) {
    AddEnemy(10, 40);
    CharacterDamage* farther = AddEnemy(20, 40);
    rig.rifle->damage = 100;
    rig.rifle->penetration = 1;
    rig.rifle->penetrationDamage = 0.6f;
    Shoot();
    ASSERT_TRUE(farther->dead());
    ASSERT_TRUE(trigger->flying());
    const ShotInfo& shot = rig.main->lastShot();
    EXPECT_EQ(shot.kills, 2);
    EXPECT_NEAR(shot.hitPoint.z, 9.5f, 1e-3f);  // the nearer enemy's face
    EXPECT_NEAR(Math::Distance(shoot->TargetPos, shot.killPoint), 0, 1e-4f);
    EXPECT_NEAR(shoot->TargetPos.z, 19.5f, 1e-3f);
}

}  // namespace
