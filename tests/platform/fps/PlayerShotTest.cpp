#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/fps/FpsFixtures.h"
#include "platform/fps/NpcRegistry.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/Preferences.h"

namespace {

class PlayerShotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The object carries the registry's own well-known name, and the character is added by
        // hand because no spawner does it here.
        GameObject* manager = GameObject::Create(NpcRegistry::kObjectName);
        registry = manager->AddComponent<NpcRegistry>();
        npc = MakeNpc("Zombie", Vec3(0, 0, 10));
        registry->Add(*npc);
        damage = npc->gameObject()->GetComponent<CharacterDamage>();
        engine.Step(Time::kFixedStep);
    }
    // The view sits 0.8 m above the player: at 0.2 it looks at the head, at -0.5 the body.
    PlayerRig PlayerAimingAt(float playerY, float x = 0) {
        // The sideways offset picks a lane, so a new player can face one target without earlier
        // ones standing in the line of fire.
        PlayerRig rig = MakePlayer(Vec3(x, playerY, 0));
        engine.Step(Time::kFixedStep);
        return rig;
    }
    // Watches the fixture's damage field, so a test that changes targets must repoint that field
    // first. The cap of 20 ends the loop if the target never dies.
    int ShotsToKill(WeaponBehavior& rifle) {
        int shots = 0;
        while (!damage->dead() && shots < 20) {
            EXPECT_TRUE(rifle.Fire());
            ++shots;
            engine.Step(Time::kFixedStep);
        }
        return shots;
    }

    Engine engine;
    NpcRegistry* registry = nullptr;
    FpsTestBrain* npc = nullptr;
    CharacterDamage* damage = nullptr;
};

TEST_F(PlayerShotTest, HeadShotsKillWithFewerShotsThanBodyShots) {
    PlayerRig head = PlayerAimingAt(0.2f);
    EXPECT_EQ(ShotsToKill(*head.rifle), 1);  // 30 x 4 >= 100
    EXPECT_TRUE(head.player->lastShot().headShot);
    EXPECT_EQ(head.player->headShots, 1);

    npc = MakeNpc("Zombie2", Vec3(3, 0, 10));
    damage = npc->gameObject()->GetComponent<CharacterDamage>();
    PlayerRig body = PlayerAimingAt(-0.5f, 3);
    // The body takes 100 -> 70 -> 40 -> 10 -> -20, so the fourth shot is the first to reach zero.
    EXPECT_EQ(ShotsToKill(*body.rifle), 4);  // 30 per shot
    EXPECT_FALSE(body.player->lastShot().headShot);
    EXPECT_EQ(body.player->headShots, 0);
}

TEST_F(PlayerShotTest, LastShotRecordsMuzzleHitPointAndDirection) {
    PlayerRig rig = PlayerAimingAt(0.2f);
    GameObject* muzzle = GameObject::Create("Muzzle", &rig.rifle->transform());
    // This sets a world position, 0.1 m to the side of the view line, so that the record's muzzle
    // can be told apart from the eye.
    muzzle->transform().SetPosition(Vec3(0.1f, 0.9f, 0.5f));
    rig.rifle->muzzlePoint = Ref<GameObject>(muzzle);
    int notified = 0;
    rig.player->shotFired.Add([&](const ShotInfo&) { ++notified; });
    ASSERT_TRUE(rig.rifle->Fire());
    const ShotInfo& shot = rig.player->lastShot();
    EXPECT_TRUE(shot.hit);
    EXPECT_NEAR(shot.hitPoint.z, 9.8f, 0.01f);  // the front of the head sphere
    // The view height: the player at 0.2 plus 0.8.
    EXPECT_NEAR(shot.hitPoint.y, 1.0f, 0.01f);
    EXPECT_NEAR(shot.muzzlePoint.x, 0.1f, 1e-4);
    // The direction is that of the view. A line from the offset muzzle to the hit point would give
    // a z of about 0.99988, just outside this tolerance.
    EXPECT_NEAR(shot.direction.z, 1.0f, 1e-4);
    EXPECT_TRUE(shot.killed);
    EXPECT_EQ(notified, 1);
}

TEST_F(PlayerShotTest, AThirdPersonViewShootsPastThePlayersBody) {
    PlayerRig rig = PlayerAimingAt(0.2f);
    // From 3 m back the ray meets the player's own capsule first and has to pass it; the 0.1 m to
    // the side still lands on the head.
    rig.player->viewCamera->transform().SetLocalPosition(Vec3(0.1f, 0.8f, -3));  // behind the capsule
    ASSERT_TRUE(rig.rifle->Fire());
    EXPECT_EQ(rig.player->lastShot().hitObject.Get(), npc->transform().Find("Head")->gameObject());
    EXPECT_TRUE(rig.player->lastShot().killed);
}

TEST_F(PlayerShotTest, AMissEndsAtTheWeaponsRange) {
    PlayerRig rig = PlayerAimingAt(5.0f);
    rig.rifle->range = 50;
    ASSERT_TRUE(rig.rifle->Fire());
    EXPECT_FALSE(rig.player->lastShot().hit);
    // With nothing hit, the end point lies the full range along the view, which starts at z 0.
    EXPECT_NEAR(rig.player->lastShot().hitPoint.z, 50, 1e-3);
}

// A round goes on through a row of bodies 2 m apart, up to the weapon's count past the
// first, losing a share of its damage at each; a wall stops it, and a fallen body in front
// takes its place in the count. Each case has its own lane.
TEST_F(PlayerShotTest, ARoundPassesThroughBodiesInARowUntilItsCountOrAWall) {
    struct Case {
        const char* name;
        // Penetration counts the bodies a round may enter after the first, so 2 lets it reach
        // three bodies in all.
        int bodies, penetration;
        // The second value is the share of damage left after each body: 100 at 0.5 deals 100, 50,
        // then 25, leaving 0, 50 and 75. With 250 at 0.6 it deals 250, 150 and 90, which downs two
        // and leaves the third at 10.
        float damage, kept;
        int wallBefore;           // index of the body a wall stands in front of; -1 for none
        bool firstFallen;         // the front body is already down
        std::vector<float> left;  // hit points of each body after the shot (100 each before)
        int kills;
    };
    const Case cases[] = {
        {"stops in the first", 3, 0, 100, 0.5f, -1, false, {0, 100, 100}, 1},
        {"two past the first", 4, 2, 100, 0.5f, -1, false, {0, 50, 75, 100}, 1},
        {"count beyond the row", 3, 5, 100, 0.5f, -1, false, {0, 50, 75}, 1},
        {"downs several", 3, 2, 250, 0.6f, -1, false, {-150, -50, 10}, 2},
        {"a wall stops it", 4, 3, 100, 0.5f, 2, false, {0, 50, 100, 100}, 1},
        {"a fallen body counts", 3, 1, 100, 0.5f, -1, true, {0, 50, 100}, 0},
    };
    // Bodies and walls from earlier cases stay in the scene, and lane 0 holds the fixture's
    // character, so the cases start at 3 and move on by 3.
    float lane = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CharacterDamage*> row;
        for (int i = 0; i < c.bodies; ++i)
            row.push_back(
                MakeNpc(c.name, Vec3(lane, 0, 10 + 2.0f * i))->gameObject()->GetComponent<CharacterDamage>());
        if (c.wallBefore >= 0) {
            GameObject* wall = GameObject::Create("Wall");
            // Bodies stand at 10 + 2i, so this is halfway between two of them: for index 2 the
            // wall is at 13, between the bodies at 12 and 14.
            wall->transform().SetPosition(Vec3(lane, 0, 9 + 2.0f * c.wallBefore));
            wall->AddComponent<BoxCollider>()->SetSize(Vec3(2, 4, 0.2f));
        }
        // Downed before the shot, the front body stays at 0 and earns no kill, yet it uses up the
        // first place and halves the damage, so the second body is left with 50.
        if (c.firstFallen) row[0]->ApplyDamage(100, {});
        PlayerRig rig = PlayerAimingAt(-0.5f, lane);
        rig.rifle->damage = c.damage;
        rig.rifle->penetration = c.penetration;
        rig.rifle->penetrationDamage = c.kept;
        ASSERT_TRUE(rig.rifle->Fire());
        for (size_t i = 0; i < row.size(); ++i) EXPECT_FLOAT_EQ(row[i]->hitPoints, c.left[i]) << "body " << i;
        const ShotInfo& shot = rig.player->lastShot();
        EXPECT_EQ(shot.kills, c.kills);
        EXPECT_EQ(shot.killed, c.kills > 0);
        // The first thing met is the shot's hit; the farthest body downed is its kill point.
        EXPECT_NEAR(shot.hitPoint.z, 9.6f, 0.01f);
        if (c.kills > 0) {
            // Two kills put the kill point on the second body's front, at 9.6 + 2 = 11.6.
            EXPECT_NEAR(shot.killPoint.z, 9.6f + 2.0f * (c.kills - 1), 0.01f);
        }
        lane += 3;
    }
}

TEST_F(PlayerShotTest, DeathNotifiesOnceAndShutsTheCharacterDown) {
    auto* agent = npc->gameObject()->AddComponent<NavMeshAgent>();
    int deathEvents = 0, notifications = 0;
    std::vector<std::string> order;
    // Both listeners write to one list, which shows the character's own event comes before the
    // registry's notice.
    damage->deathEvent.Add([&](CharacterDamage&) { ++deathEvents, order.push_back("event"); });
    registry->npcDied.Add([&](CharacterDamage&) { ++notifications, order.push_back("notify"); });
    // The character comes in as a parameter, which the coroutine frame keeps. A capture would live
    // in the temporary lambda and dangle after the first suspension.
    npc->StartRoutine("Patrol", [](FpsTestBrain* b) -> Routine {
        for (;;) {
            b->eyeHeight += 1;
            co_await Wait::NextFrame();
        }
    }(npc));
    PlayerRig rig = PlayerAimingAt(-0.5f);
    // The result of firing is ignored, since only the effects of the death matter here; the fourth
    // shot kills.
    for (int i = 0; i < 8; ++i) {  // four more shots into the body after death
        rig.rifle->Fire();
        engine.Step(Time::kFixedStep);
    }
    EXPECT_EQ(deathEvents, 1);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"event", "notify"}));
    EXPECT_FALSE(registry->Contains(*npc));
    EXPECT_FALSE(npc->enabled());
    EXPECT_TRUE(agent->isStopped);
    EXPECT_FALSE(npc->IsRoutineRunning("Patrol"));
}

class DeathHook : public Component {
public:
    // Points at the test's local list and must be set before a death calls the handler, which uses
    // it unchecked.
    std::vector<std::string>* calls = nullptr;
    void Died(const std::string& argument) { calls->push_back(argument); }
    // Maps the handler name used in authored data to the member function, so an entry can reach it
    // by text.
    static const HandlerTable& Handlers() {
        static const HandlerTable table{{"Died", &DeathHook::Died}};
        return table;
    }
};
SNIPER_COMPONENT(DeathHook)

TEST_F(PlayerShotTest, AuthoredDeathHandlersRunOnceBeforeCodeListeners) {
    std::vector<std::string> calls;
    GameObject* hookObj = GameObject::Create("Hooks");
    hookObj->AddComponent<DeathHook>()->calls = &calls;
    PlayerRig rig = PlayerAimingAt(-0.5f);
    // An entry gives the target object, the component type, the handler name and the argument
    // passed to it.
    damage->onDeath = {{Ref<GameObject>(hookObj), "DeathHook", "Died", "npc"}};
    damage->deathEvent.Add([&](CharacterDamage&) { calls.push_back("npc listener"); });
    rig.player->onDeath = {{Ref<GameObject>(hookObj), "DeathHook", "Died", "player"}};
    rig.player->deathEvent.Add([&] { calls.push_back("player listener"); });
    // The second round hits a character and a player that are already dead, and must add nothing
    // to the list.
    for (int i = 0; i < 2; ++i) {
        damage->ApplyDamage(500, {});
        rig.player->ApplyDamage(500);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"npc", "npc listener", "player", "player listener"}));
}

TEST_F(PlayerShotTest, HitsTurnAHurtCharacterAgainstThePlayer) {
    PlayerRig rig = PlayerAimingAt(-0.5f);
    rig.rifle->Fire();  // 100 -> 70
    // The time of the attack is noted from the first hit, well before the character turns.
    EXPECT_NEAR(npc->attackedTime, Time::time(), 1e-6);
    engine.Step(Time::kFixedStep);
    rig.rifle->Fire();  // 70 -> 40: it had not yet fallen below 0.65 of its health
    EXPECT_FALSE(npc->damaged);
    engine.Step(Time::kFixedStep);
    // The threshold is 65 of 100 and is compared with the health before the hit: 70 did not pass
    // it, 40 does.
    rig.rifle->Fire();  // at 40 the character turns before the hit lands
    EXPECT_TRUE(npc->damaged);
    EXPECT_TRUE(npc->playerAttacked);
    EXPECT_EQ(npc->target, &rig.player->transform());
    EXPECT_EQ(npc->targetBrain, nullptr);
    EXPECT_FLOAT_EQ(npc->targetEyeHeight, 1.8f * 0.25f);
}

TEST_F(PlayerShotTest, MeleeFromBehindDealsThirtyTwoTimesTheDamage) {
    PlayerRig rig = PlayerAimingAt(-0.5f);
    struct Case {
        bool behind;
        float left;
    };
    for (Case c : {Case{false, 99}, Case{true, 68}}) {
        // Restored for each case so the losses do not add up: 100 - 1 = 99 from the front, 100 -
        // 32 = 68 from behind.
        damage->hitPoints = 100;
        npc->playerIsBehind = c.behind;
        damage->ApplyDamage(1, DamageInfo{rig.player->gameObject(), true, false, false});
        EXPECT_FLOAT_EQ(damage->hitPoints, c.left) << "behind " << c.behind;
    }
}

}  // namespace

namespace {

// The saved automatic-fire switch: with it on, holding Fire keeps a rifle firing at its
// fire rate; off (or any value but 1) a held button fires once.
TEST(AutoFireTest, HoldingFireKeepsFiringAtTheRiflesRateOnlyWhileTheSwitchIsOn) {
    struct Case {
        std::optional<int> saved;
        int shots;
    };
    // 1.1 s held at a 0.5 s fire rate: shots at 0, 0.5 and 1.0 s.
    for (const Case c : {Case{1, 3}, Case{0, 1}, Case{2, 1}, Case{std::nullopt, 1}}) {
        SCOPED_TRACE(c.saved ? std::to_string(*c.saved) : "absent");
        Engine engine;  // a fresh engine holds a fresh memory store
        if (c.saved) Preferences::Store().SetInt(WeaponBehavior::kAutoFireKey, *c.saved);
        PlayerRig rig = MakePlayer(Vec3(0, 0, 0));
        rig.rifle->fireRate = 0.5f;
        engine.Step(Time::kFixedStep);
        Input::SetButton("Fire", true);
        for (int frame = 0; frame < 66; ++frame) {
            engine.Step(Time::kFixedStep);
            Input::EndFrame();
        }
        Input::SetButton("Fire", false);
        EXPECT_EQ(100 - rig.rifle->bulletsLeft, c.shots);
    }
}

}  // namespace
