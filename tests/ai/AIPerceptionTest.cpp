/*
 * Places one enemy and the player in the fixture's level and checks what the enemy perceives:
 * sight, hearing, dropped targets, the lean point and the choice of target. The AIPerceptionTest
 * cases stop the enemy's routines, set fields by hand and call CanSeeTarget directly, so each
 * verdict comes from a known state at a known time. The AITargetChoiceTest cases leave the
 * routines running and step the engine until the expected target shows up. In both, timestamps
 * such as shootStartTime and attackedTime are compared with Time::time(), so an event is staged by
 * writing a time into a field.
 */
#include "ai/AiFixture.h"

namespace {

// One enemy 10 m in front of the player, looking at him; its routines are stopped once it
// has settled so each test drives CanSeeTarget by hand.
class AIPerceptionTest : public AiFixture {
public:
    // The order matters: during the 1.3 s run the stand-watch routine may already have picked up
    // the player, so the routines are stopped first and whatever they noticed is wiped after that.
    // Clearing first would let a later frame fill the fields again.
    void SetUp() override {
        AiFixture::SetUp();
        ai = MakeEnemy("Guard", {0, 0, -10}, [](AI& a) { a.standWatch = true; });
        Run(1.3f);  // past the settling second after the spawn
        ai->StopAllRoutines();
        ClearAttention();
    }
    // Puts the enemy back to having noticed nobody. A timeout of 0 lies in the past, so he no
    // longer counts as pursuing. The hurt state (attackedTime, playerAttacked) is left alone; a
    // test that changes it must reset it itself.
    void ClearAttention() {
        ai->target = Ref<GameObject>();
        ai->TargetAIComponent = Ref<AI>();
        ai->heardPlayer = ai->heardTarget = ai->targetVisible = false;
        ai->timeout = 0;
    }
    // The aim point lies a quarter of the capsule's height above the player's position. The AI
    // argument is null because the player has none. The hearing and lean tests expect this same
    // height when CanSeeTarget picks the body itself.
    void AimAtPlayer() { ai->SetTarget(&player->transform(), nullptr, capsule->height() * 0.25f); }
    AI* ai = nullptr;
};

// One arrangement and the verdict expected from it. `arrange` runs after the enemy has been aimed
// at the player, so it can still change range, facing or hurt time. `behind` is the expected
// playerIsBehind flag, which is true only when being behind is what hides the player.
struct SightCase {
    const char* name;
    std::function<void(AIPerceptionTest&, AI&)> arrange;
    bool visible;
    bool behind;
};

class AISightTest : public AIPerceptionTest, public ::testing::WithParamInterface<SightCase> {};

// Aims, arranges, steps one frame and asks once. With the routines stopped, that frame doesn't run
// CanSeeTarget through the watch routine, so the flags read below come from the direct call.
TEST_P(AISightTest, SightOfThePlayer) {
    const SightCase& c = GetParam();
    AimAtPlayer();
    c.arrange(*this, *ai);
    engine.Step(kDt);  // new colliders join the world
    ai->CanSeeTarget();
    EXPECT_EQ(ai->targetVisible, c.visible);
    EXPECT_EQ(ai->playerIsBehind, c.behind);
    // sightBlocked is expected to be the exact opposite of targetVisible in every case, also when
    // range or facing is the cause and no wall stands in the way.
    EXPECT_EQ(ai->sightBlocked, !c.visible);
    if (c.visible) {
        EXPECT_EQ(ai->attackHit.gameObject(), player->gameObject());
    }
}

// Turns the enemy from +Z to -Z, so the player 10 m in front of him is now 10 m at his back. Alone
// this hides the player; each of the cases that build on it adds one condition that overrides it.
void Behind(AIPerceptionTest&, AI& a) { a.transform().SetEulerAngles({0, 180, 0}); }

// The case names become part of the test names, so they must be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, AISightTest,
    ::testing::Values(SightCase{"ClearLine", [](AIPerceptionTest&, AI&) {}, true, false},
                      SightCase{"WallBetween",
                                [](AIPerceptionTest& t, AI&) {
                                    // The wall is centred on the given point: it covers z -5.25 to
                                    // -4.75 and stands from the ground to 3 m, across the line
                                    // from z -10 to 0.
                                    t.Block("Wall", {0, 1.5f, -5}, {4, 3, 0.5f});
                                },
                                false, false},
                      SightCase{"WallBeyondThePlayer",
                                [](AIPerceptionTest& t, AI&) {
                                    t.Block("Wall", {0, 1.5f, 3}, {4, 3, 0.5f});
                                },
                                true, false},
                      // Past the body's surface but before the aim point: the body is met first and decides.
                      SightCase{"ObstacleInsideTheBody",
                                [](AIPerceptionTest& t, AI&) {
                                    t.Block("Crate", {0, 1.35f, -0.1f}, {0.1f, 0.1f, 0.1f});
                                },
                                true, false},
                      SightCase{"BeyondTheRange", [](AIPerceptionTest&, AI& a) { a.attackRangeAmt = 8; },
                                false, false},
                      SightCase{"PlayerBehind", Behind, false, true},
                      SightCase{"PlayerBehindButSprinting",
                                [](AIPerceptionTest& t, AI& a) {
                                    Behind(t, a);
                                    t.walker->sprintActive = true;
                                },
                                true, false},
                      SightCase{"PlayerBehindHurtLately",
                                [](AIPerceptionTest& t, AI& a) {
                                    Behind(t, a);
                                    a.attackedTime = Time::time() - 1;
                                },
                                true, false},
                      SightCase{"PlayerBehindStillPursuing",
                                [](AIPerceptionTest& t, AI& a) {
                                    Behind(t, a);
                                    // The timeout is still almost 3 s ahead after the single step,
                                    // so the enemy counts as pursuing and his facing is ignored.
                                    a.timeout = Time::time() + 3;
                                },
                                true, false},
                      SightCase{"PlayerBehindHunter",
                                [](AIPerceptionTest& t, AI& a) {
                                    Behind(t, a);
                                    a.huntPlayer = true;
                                },
                                true, false}),
    [](const ::testing::TestParamInfo<SightCase>& info) { return std::string(info.param.name); });

// Moves spawnTime instead of running the engine. Both calls happen in the same frame, so the shot
// is equally fresh for each and only the age of the spawn, 0.5 s against 1.1 s, makes the
// difference.
TEST_F(AIPerceptionTest, NothingChangesInTheFirstSecondAfterTheSpawn) {
    ai->spawnTime = Time::time() - 0.5f;
    AimAtPlayer();
    PlayerShoots();
    ai->CanSeeTarget();
    EXPECT_FALSE(ai->targetVisible);
    EXPECT_FALSE(ai->heardPlayer);
    ai->spawnTime = Time::time() - 1.1f;
    ai->CanSeeTarget();
    EXPECT_TRUE(ai->heardPlayer);
}

// Covers two ways to lose a target: its AI component is switched off while the object stays, or
// the object itself goes inactive. The second part passes a null AI, so only the object's state
// can give the loss away.
TEST_F(AIPerceptionTest, DeadOrVanishedTargetsAreDropped) {
    AI* other = MakeEnemy("Other", {3, 0, -10}, [](AI& a) { a.factionNum = 1; });
    engine.Step(kDt);
    ai->SetTarget(&other->transform(), other, other->eyeHeight);
    ai->heardTarget = true;
    other->SetEnabled(false);  // what death does to its brain
    ai->CanSeeTarget();
    EXPECT_FALSE(ai->target);
    EXPECT_FALSE(ai->TargetAIComponent);
    EXPECT_FALSE(ai->heardTarget);

    ai->SetTarget(&other->transform(), nullptr, 1);
    other->gameObject()->SetActive(false);
    ai->CanSeeTarget();
    EXPECT_FALSE(ai->target);
}

// These names only label failures through SCOPED_TRACE, so unlike the sight cases they may contain
// spaces.
struct HearingCase {
    const char* name;
    std::function<void(AIPerceptionTest&, AI&)> arrange;
    bool heard;
};

// Metres between the character and the player, within the height of an eye.
float Apart(AIPerceptionTest& t, AI& a) {
    return Math::Distance(a.transform().position(), t.player->transform().position());
}

// Runs the cases in one level with one enemy, so nothing may leak from one to the next. No frame
// is stepped inside the loop: time stands still, and the expected timeout can be compared with
// Time::time() + 6 exactly.
TEST_F(AIPerceptionTest, HearingThePlayerShoot) {
    const HearingCase cases[] = {
        {"a shot now", [](AIPerceptionTest& t, AI&) { t.PlayerShoots(); }, true},
        {"a silenced shot",
         [](AIPerceptionTest& t, AI&) {
             t.rifle->silentShots = true;
             t.PlayerShoots();
         },
         false},
        {"a shot 2.5 s ago", [](AIPerceptionTest& t, AI&) { t.rifle->shootStartTime = Time::time() - 2.5f; },
         false},
        {"a shot just after dropping a carried object",
         [](AIPerceptionTest& t, AI&) {
             t.walker->dropTime = Time::time() - 1;
             t.PlayerShoots();
         },
         false},
        {"beyond hearing",
         [](AIPerceptionTest& t, AI& a) {
             a.listenRange = 5;
             t.PlayerShoots();
         },
         false},
        {"a quietened shot whose noise carries short of him",
         [](AIPerceptionTest& t, AI& a) {
             // Noise scales the listening range. At about 10 m and a range of 30 this gives 7 /
             // 30, or 0.23, so the sound carries 7 m and falls 3 m short. The 3 m margin keeps
             // small differences in where distance is measured from deciding the result.
             t.rifle->noise = (Apart(t, a) - 3) / a.listenRange;
             t.PlayerShoots();
         },
         false},
        {"a quietened shot whose noise still reaches him",
         [](AIPerceptionTest& t, AI& a) {
             // The same sum with 3 m to spare: 13 / 30 is about 0.43, which carries 13 m.
             t.rifle->noise = (Apart(t, a) + 3) / a.listenRange;
             t.PlayerShoots();
         },
         true},
        {"faction 1, never hurt",
         [](AIPerceptionTest& t, AI& a) {
             a.factionNum = 1;
             t.PlayerShoots();
         },
         false},
        {"faction 1, hurt by the player",
         [](AIPerceptionTest& t, AI& a) {
             a.factionNum = 1;
             a.playerAttacked = true;
             t.PlayerShoots();
         },
         true},
    };
    // Behind a wall, so only hearing can tell.
    Block("Wall", {0, 1.5f, -5}, {4, 3, 0.5f});
    engine.Step(kDt);
    // Each pass restores every field that some case changes. A new case that touches another field
    // must have it reset here too.
    for (const HearingCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearAttention();
        ai->factionNum = 2;
        ai->playerAttacked = false;
        ai->listenRange = 30;
        rifle->silentShots = false;
        rifle->noise = 1;
        // Ten seconds before time zero: too old to be heard, so only a case that stages a shot can
        // be. The drop time gets the same value so that it doesn't mask a shot.
        rifle->shootStartTime = -10;
        walker->dropTime = -10;
        c.arrange(*this, *ai);
        ai->CanSeeTarget();
        EXPECT_EQ(ai->heardPlayer, c.heard);
        if (c.heard) {
            EXPECT_EQ(ai->target.Get(), player->gameObject());
            EXPECT_FLOAT_EQ(ai->targetEyeHeight, capsule->height() * 0.25f);
            EXPECT_FLOAT_EQ(ai->timeout, Time::time() + 6);
        } else {
            EXPECT_FALSE(ai->target);
        }
    }
}

// Walks one enemy through the lean rules in turn. A lean of 0.5 counts, but one of 0.05 is treated
// as upright and returns the target to the body, along with its eye height.
TEST_F(AIPerceptionTest, ALeaningPlayerIsTrackedByHisLeanPointOnlyWhenAlert) {
    walker->leanAmt = 0.5f;
    AimAtPlayer();
    ai->CanSeeTarget();
    EXPECT_EQ(ai->target.Get(), player->gameObject()) << "not alert: stays on the body";

    ai->heardPlayer = true;
    ai->CanSeeTarget();
    EXPECT_EQ(ai->target.Get(), walker->leanObj.Get());
    EXPECT_FLOAT_EQ(ai->targetEyeHeight, 0);

    walker->leanAmt = 0.05f;
    ai->CanSeeTarget();
    EXPECT_EQ(ai->target.Get(), player->gameObject());
    EXPECT_FLOAT_EQ(ai->targetEyeHeight, capsule->height() * 0.25f);

    // Within 2 m the body is the target whatever the lean.
    walker->leanAmt = 0.5f;
    ai->heardPlayer = false;
    ai->attackedTime = Time::time();
    // On the ground he is now 1.2 m away, or 1.5 m counting the player's 0.9 m height, so he is
    // inside the 2 m limit by either measure.
    ai->transform().SetPosition({0, 0, -1.2f});
    ai->CanSeeTarget();
    EXPECT_EQ(ai->target.Get(), player->gameObject());
}

// Through the stand-watch routine: the registry's choice lands in the AI.
class AITargetChoiceTest : public AiFixture {};

// The rival stands 4 m from the guard and the player 20 m, so the rival must win first. Differing
// factions, 1 and 2, make the two characters enemies.
TEST_F(AITargetChoiceTest, NearestEnemyCharacterOrNearerPlayer) {
    player->transform().SetPosition({0, 0.9f, 10});
    AI* guard = MakeEnemy("Guard", {0, 0, -10}, [](AI& a) { a.standWatch = true; });
    AI* rival = MakeEnemy("Rival", {4, 0, -10}, [](AI& a) {
        a.factionNum = 1;
        a.standWatch = true;
    });
    ASSERT_TRUE(RunUntil(2, [&] { return guard->TargetAIComponent.Get() == rival; }));
    EXPECT_EQ(guard->target.Get(), rival->gameObject());
    EXPECT_FLOAT_EQ(guard->targetEyeHeight, rival->eyeHeight);

    // The rival dies: the guard drops it and, the player being in range, takes him.
    rival->HealthComponent->ApplyDamage(1000, DamageInfo{});
    ASSERT_TRUE(RunUntil(2, [&] { return guard->target.Get() == player->gameObject(); }));
    EXPECT_FALSE(guard->TargetAIComponent);
}

// The player is 40 m away, inside the listening range of 45. The test waits until AttackTarget
// runs before killing the rival, so the guard has to leave an attack in progress and return to a
// state in which he listens.
TEST_F(AITargetChoiceTest, AGuardWhoseTargetDiedStillHearsThePlayer) {
    player->transform().SetPosition({0, 0.9f, 30});  // out of sight range, within hearing
    Block("Wall", {0, 1.5f, 10}, {6, 3, 0.5f});
    AI* guard = MakeEnemy("Guard", {0, 0, -10}, [](AI& a) {
        a.standWatch = true;
        a.listenRange = 45;
    });
    AI* rival = MakeEnemy("Rival", {4, 0, -10}, [](AI& a) {
        a.factionNum = 1;
        a.standWatch = true;
    });
    ASSERT_TRUE(RunUntil(3, [&] { return guard->IsRoutineRunning("AttackTarget"); }));
    ASSERT_EQ(guard->TargetAIComponent.Get(), rival);
    rival->HealthComponent->ApplyDamage(1000, DamageInfo{});
    ASSERT_TRUE(RunUntil(2, [&] { return !guard->IsRoutineRunning("AttackTarget"); }));
    EXPECT_FALSE(guard->target) << "the body lies there for 10 s; it is no target";
    Run(0.5f);
    // Fired only now so that the shot is fresh when the guard listens; the hearing cases show that
    // one 2.5 s old is ignored.
    PlayerShoots();
    EXPECT_TRUE(RunUntil(1, [&] { return guard->heardPlayer; }));
}

TEST_F(AITargetChoiceTest, AttackRangeGrowsSixfoldForSixSecondsAfterAHit) {
    player->transform().SetPosition({0, 0.9f, 0});
    AI* guard = MakeEnemy("Guard", {0, 0, -10}, [](AI& a) {
        a.standWatch = true;
        a.attackRange = 8;
    });
    Run(2);
    EXPECT_FALSE(guard->target) << "the player is 10 m off, beyond 8";
    guard->attackedTime = Time::time();
    ASSERT_TRUE(RunUntil(1, [&] { return guard->target.Get() == player->gameObject(); }));
    // 8 x 6 = 48, which takes in the player at 10 m.
    EXPECT_FLOAT_EQ(guard->attackRangeAmt, 48);
}

}  // namespace
