/*
 * Drives enemy characters through a simulated scene and checks what they decide: patrolling,
 * standing watch, hunting, shooting, turning, dying and spawning. A test builds its scene from
 * routes, walls and characters, whose settings are changed in a callback, then advances game time
 * with Run or RunUntil and inspects the character's running routines, agent destination and public
 * state. The player's hit points serve as the evidence that a shot or blow landed. A second
 * fixture loads the shipped templates before the common set-up and repeats the main checks on
 * characters spawned from them.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "ai/AiFixture.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentFolder.h"
#include "platform/fps/NpcSpawner.h"

namespace {

using AIBehaviourTest = AiFixture;

// Names of the waypoints the character heads for, in order, without repeats.
std::vector<std::string> Visits(AIBehaviourTest& t, AI& ai, float seconds,
                                const std::function<bool()>& until) {
    // Only a waypoint equal to the last one recorded is dropped, so a return visit counts: a walk
    // there and back over three points gives 1, 2, 3, 2, 1.
    std::vector<std::string> visits;
    // The recording rides on the stop condition and comes before until(), so a waypoint chosen by
    // the time the run ends is still noted. The empty() test must come first, as back() on an
    // empty vector is undefined.
    t.RunUntil(seconds, [&] {
        if (ai.curWayPoint && (visits.empty() || visits.back() != ai.curWayPoint->name))
            visits.push_back(ai.curWayPoint->name);
        return until();
    });
    return visits;
}

// The four legs, counting the one from the spawn point, are 6 m each: 24 m at 3 m/s takes about 8
// s, well inside the 30 s limit. The start of StandWatch marks the end of the patrol.
TEST_F(AIBehaviourTest, OneWayPatrolVisitsEveryWaypointThenStandsWatchAtTheLast) {
    WaypointGroup* route = Route({{0, 0, -10}, {6, 0, -10}, {6, 0, -16}, {0, 0, -16}});
    AI* ai = MakeEnemy("Walker", {0, 0, -4}, [&](AI& a) {
        a.factionNum = 1;  // pays the player no heed
        a.waypointRoute = Ref<WaypointGroup>(route);
        a.patrolOnce = true;
        a.walkSpeed = 3;
    });
    const auto visits = Visits(*this, *ai, 30, [&] { return ai->IsRoutineRunning("StandWatch"); });
    EXPECT_EQ(visits, (std::vector<std::string>{"Waypoint 1", "Waypoint 2", "Waypoint 3", "Waypoint 4"}));
    EXPECT_FALSE(ai->IsRoutineRunning("Patrol"));
    // The post he guards becomes the waypoint's exact position, while he himself may stop short of
    // it by about pickNextDestDist, hence the looser check on where he stands.
    EXPECT_EQ(ai->startPosition, Vec3(0, 0, -16));
    EXPECT_LT(Flat(ai->transform().position(), {0, 0, -16}), ai->pickNextDestDist + 0.5f);
}

// He needs 6 + 5 + 5 + 5 = 21 m, about 7 s at 3 m/s, before he heads for the fifth entry, because
// a name is recorded when he sets out for it and not when he arrives.
TEST_F(AIBehaviourTest, PatrolGoesBackAndForth) {
    WaypointGroup* route = Route({{0, 0, -10}, {5, 0, -10}, {5, 0, -15}});
    AI* ai = MakeEnemy("Walker", {0, 0, -4}, [&](AI& a) {
        a.factionNum = 1;
        a.waypointRoute = Ref<WaypointGroup>(route);
        a.walkSpeed = 3;
    });
    const auto visits = Visits(*this, *ai, 20, [] { return false; });
    // How many visits fit into 20 s depends on the walking, so only the first five are compared;
    // this check must stop the test first, or begin() + 5 would run past the end.
    ASSERT_GE(visits.size(), 5u);
    EXPECT_EQ(
        std::vector<std::string>(visits.begin(), visits.begin() + 5),
        (std::vector<std::string>{"Waypoint 1", "Waypoint 2", "Waypoint 3", "Waypoint 2", "Waypoint 1"}));
}

// Calls the choice of waypoint directly, without any walking. Index 1 leads to 2 on the way out
// and to 0 on the way back with the same arguments, so the direction of travel has to be
// remembered in the character between calls.
TEST_F(AIBehaviourTest, PickNextWaypointWalksBackAndForth) {
    WaypointGroup* route = Route({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    AI* ai = MakeEnemy("Walker", {0, 0, -12}, [&](AI& a) { a.waypointRoute = Ref<WaypointGroup>(route); });
    std::vector<int> order;
    int index = 0;
    for (int i = 0; i < 7; ++i) {
        // Each answer is fed back as the next current waypoint, so the seven picks form one
        // continuous walk that turns round at index 3 and again at index 0.
        index = route->IndexOf(ai->PickNextWaypoint(route->Waypoint(index), index));
        order.push_back(index);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 2, 1, 0, 1}));
}

// Both characters end up on watch, but at different posts: one walks the 3 m to his only waypoint
// and guards that, the other has no valid start on the route and guards the place where he was
// created.
TEST_F(AIBehaviourTest, ASingleWaypointOrAMissingOneMeansStandingWatch) {
    WaypointGroup* single = Route({{3, 0, -10}});
    AI* one = MakeEnemy("One", {0, 0, -10}, [&](AI& a) {
        a.factionNum = 1;
        a.waypointRoute = Ref<WaypointGroup>(single);
        a.walkSpeed = 3;
    });
    AI* none = MakeEnemy("None", {-5, 0, -10}, [&](AI& a) {
        a.factionNum = 1;
        a.waypointRoute = Ref<WaypointGroup>(single);
        a.firstWaypoint = 2;  // not on the route
    });
    ASSERT_TRUE(RunUntil(10, [&] { return one->IsRoutineRunning("StandWatch"); }));
    EXPECT_EQ(one->startPosition, Vec3(3, 0, -10));
    EXPECT_TRUE(none->IsRoutineRunning("StandWatch"));
    EXPECT_EQ(none->startPosition, Vec3(-5, 0, -10));
}

// He starts on the first waypoint and has 15 m to the second, 7.5 s at 2 m/s, so after 2 s he is
// sure to be in mid-walk.
TEST_F(AIBehaviourTest, WalkingShowsTheWalkClipAndSoundsFootsteps) {
    WaypointGroup* route = Route({{0, 0, -10}, {0, 0, -25}});
    AI* ai = MakeEnemy("Walker", {0, 0, -10}, [&](AI& a) {
        a.factionNum = 1;
        a.waypointRoute = Ref<WaypointGroup>(route);
        a.walkSpeed = 2;
        a.walkStepTime = 0.5f;
        a.footSteps = {Sound("step1"), Sound("step2")};
    });
    Run(2);
    auto* anim = ai->AnimationComponent.Get();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->IsPlaying("walk"));
    EXPECT_FLOAT_EQ(ai->stepInterval, 0.5f);
    ASSERT_TRUE(ai->footstepsFx);
    ASSERT_TRUE(ai->footstepsFx->clip);
    // Either of the two footstep clips may have been played last, so only the part their names
    // share is compared.
    EXPECT_EQ(ai->footstepsFx->clip->name.substr(0, 4), "step");

    // Standing: idle, and no footstep starts.
    ai->SetSpeed(0);
    EXPECT_FLOAT_EQ(ai->stepInterval, -1);
    // Starting a footstep puts its clip on the source, so clearing the clip here makes a later
    // step show up as a clip that is set again.
    ai->footstepsFx->clip = nullptr;
    // The patrol is stopped and the agent halted so that the following second is spent standing,
    // with nothing left to walk for.
    ai->StopRoutine("Patrol");
    ai->agent->isStopped = true;
    Run(1);
    EXPECT_FALSE(ai->footstepsFx->clip);
}

// Footsteps and voices are sound effects: with the switch off neither starts.
TEST_F(AIBehaviourTest, SoundOffSilencesFootstepsAndVoice) {
    // The switch is set before the characters exist, so it holds from their first frame.
    GlobalValue::SetSoundHandler(0);
    // The wall spans x from -30 to 30 and is 3 m high, between the guard at z = -12 and the player
    // near the origin. The guard can therefore only hear him, while the walker keeps to the far
    // side of it.
    Block("Wall", {0, 1.5f, -5}, {60, 3, 1});
    WaypointGroup* route = Route({{25, 0, 10}, {25, 0, 25}});
    AI* walker = MakeEnemy("Walker", {25, 0, 10}, [&](AI& a) {
        a.factionNum = 1;
        a.waypointRoute = Ref<WaypointGroup>(route);
        a.walkSpeed = 2;
        a.walkStepTime = 0.5f;
        a.footSteps = {Sound("step1")};
    });
    AI* guard = MakeEnemy("Guard", {0, 0, -12}, [](AI& a) {
        a.standWatch = true;
        a.alertSnds = {Sound("alert")};
    });
    Run(2);
    ASSERT_TRUE(walker->footstepsFx);
    EXPECT_FALSE(walker->footstepsFx->clip) << "a footstep started with sound off";
    PlayerShoots();
    ASSERT_TRUE(RunUntil(1, [&] { return guard->heardPlayer; }));
    Run(1);
    // The flag proves that the alert did happen; without it the empty voice clip below could just
    // mean that the guard never reacted.
    EXPECT_TRUE(guard->alertTaunt);
    EXPECT_FALSE(guard->vocalFx->clip) << "the alert line started with sound off";
}

// Animator mode: the authored controllers read "AnimState" 0 idle, 1 walk, 2 run, 3 shooting.
TEST_F(AIBehaviourTest, AnimatorModeSetsTheAnimStateAControllerReads) {
    // One controller serves both characters, and each Animator keeps its own parameter values. A
    // single state is enough because the test reads the parameter and not the state the controller
    // is in.
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"AnimState", AnimatorController::ParamType::Int, 0},
                              {"Attack", AnimatorController::ParamType::Trigger, 0}};
    controller->states = {{"Idle"}};
    const auto withAnimator = [&](AI& a) {
        a.useAnimator = true;
        a.gameObject()->AddComponent<Animator>()->SetController(controller);
    };
    // Out of each other's reach: the walker is friendly, the guard would attack it.
    WaypointGroup* route = Route({{-35, 0, 30}, {-35, 0, 15}});
    AI* walker = MakeEnemy("Walker", {-35, 0, 30}, [&](AI& a) {
        withAnimator(a);
        a.factionNum = 1;
        a.waypointRoute = Ref<WaypointGroup>(route);
        a.walkSpeed = 2;
    });
    AI* guard = MakeEnemy("Guard", {2, 0, -10}, [&](AI& a) {
        withAnimator(a);
        a.standWatch = true;
    });
    const auto state = [](AI* ai) { return ai->AnimatorComponent->GetInteger("AnimState"); };
    Run(2);
    ASSERT_TRUE(walker->AnimatorComponent);
    EXPECT_EQ(state(walker), 1) << "walking";
    // No frame runs between SetSpeed and the check, so the parameter must be written inside the
    // call itself.
    walker->SetSpeed(walker->runSpeed);
    EXPECT_EQ(state(walker), 2) << "running";
    walker->SetSpeed(0);
    EXPECT_EQ(state(walker), 0) << "standing";
    // The shooting value is read while the Shoot routine is running, as it belongs to that phase
    // and not to a movement speed.
    ASSERT_TRUE(RunUntil(6, [&] { return guard->IsRoutineRunning("Shoot"); }));
    EXPECT_EQ(state(guard), 3) << "shooting";
}

// A guard behind a long wall hears the player shoot and runs toward where he is; not
// seeing him, it gives up 6 s after it heard him and forgets the alert.
TEST_F(AIBehaviourTest, HuntsAHeardPlayerUntilThePursuitTimesOut) {
    // The guard would have to run 30 m to get round either end of the wall. At 1.5 m/s he covers
    // only 9 m in the 6 s of pursuit, so he cannot catch sight of the player and prolong it.
    Block("Wall", {0, 1.5f, -5}, {60, 3, 1});
    AI* ai = MakeEnemy("Guard", {0, 0, -12}, [](AI& a) {
        a.standWatch = true;
        a.runSpeed = 1.5f;
        a.alertSnds = {Sound("alert")};
    });
    Run(2);
    // Two quiet seconds must leave him on watch, which shows that the shot below is what sets him
    // off.
    ASSERT_FALSE(ai->IsRoutineRunning("AttackTarget"));
    PlayerShoots();
    const float shotTime = Time::time();
    ASSERT_TRUE(RunUntil(1, [&] { return ai->heardPlayer; }));
    Run(1);
    EXPECT_TRUE(ai->IsRoutineRunning("AttackTarget"));
    EXPECT_TRUE(ai->alertTaunt);
    EXPECT_EQ(ai->vocalFx->clip->name, "alert");
    // He is sent to the player's actual position although he has only heard him.
    EXPECT_LT(Flat(ai->agent->destination(), player->transform().position()), 0.5f);
    EXPECT_FLOAT_EQ(ai->agent->speed, 1.5f);

    ASSERT_TRUE(RunUntil(8, [&] { return !ai->IsRoutineRunning("AttackTarget"); }));
    // The time is measured from the shot, while the pursuit counts from the moment of hearing, and
    // decisions come at intervals; the 0.8 s of tolerance covers both.
    EXPECT_NEAR(Time::time() - shotTime, 6, 0.8f);
    EXPECT_FALSE(ai->heardPlayer);
    EXPECT_FALSE(ai->alertTaunt) << "the next engagement alerts again";
}

// A guard on a route who hears the player shoot from behind a wall runs on between the
// firing positions of his route, never off it toward the player's post.
TEST_F(AIBehaviourTest, AGuardUnderFireRunsBetweenTheFiringPositionsOfHisRoute) {
    Block("Wall", {0, 1.5f, -5}, {60, 3, 1});
    const std::vector<Vec3> points{{-8, 0, -12}, {8, 0, -12}};
    WaypointGroup* route = Route({points[0], points[1]});
    AI* ai = MakeEnemy("Guard", {-8, 0, -12}, [&](AI& a) {
        a.waypointRoute = Ref<WaypointGroup>(route);
        a.runSpeed = 3;
    });
    Run(2);
    PlayerShoots();
    ASSERT_TRUE(RunUntil(1, [&] { return ai->IsRoutineRunning("AttackTarget"); }));
    std::vector<bool> reached(points.size(), false);
    // The destination is sampled every 0.1 s for 5 s, so that a brief detour toward the player is
    // caught as well as a lasting one.
    for (float t = 0; t < 5; t += 0.1f) {
        Run(0.1f);
        const Vec3 heading = ai->agent->destination();
        // The player's post near the origin is about 14.4 m from either point, so a destination
        // within 0.5 m of one of them cannot be mistaken for a run at him.
        EXPECT_TRUE(Flat(heading, points[0]) < 0.5f || Flat(heading, points[1]) < 0.5f)
            << "runs to " << heading.x << ", " << heading.z << ", off his route";
        // Once reached, a point stays marked, since he leaves it again for the other one.
        for (size_t i = 0; i < points.size(); ++i)
            reached[i] = reached[i] || Flat(ai->transform().position(), points[i]) < ai->pickNextDestDist;
    }
    EXPECT_TRUE(reached[0] && reached[1]) << "did not move between his firing positions";
    EXPECT_FLOAT_EQ(ai->agent->speed, 3);
}

// A gunman waits firstShotDelay after he first sees the player before his first shot; his
// tell shows from the shooting pose until the round leaves, and a death mid-shot hides it.
TEST_F(AIBehaviourTest, TheFirstShotWaitsItsDelayAndTheTellShowsJustBeforeEachRound) {
    GameObject* tell = GameObject::Create("Glint");
    // The tell starts hidden, so whenever it is seen active the character has switched it on.
    tell->SetActive(false);
    AI* ai = MakeEnemy("Guard", {2, 0, -10}, [&](AI& a) {
        a.standWatch = true;
        a.firstShotDelay = 3;
        a.delayShootTime = 0.5f;
        a.shotTell = Ref<GameObject>(tell);
    });
    ASSERT_TRUE(RunUntil(4, [&] { return ai->targetVisible; }));
    // The delay is counted from this moment of first sight, not from the character's creation.
    const float seen = Time::time();
    ASSERT_TRUE(RunUntil(5, [&] { return tell->activeSelf(); }));
    EXPECT_GE(Time::time() - seen, 3 - 0.35f) << "readied too soon";
    EXPECT_LE(Time::time() - seen, 3 + 0.35f) << "readied too late";
    EXPECT_FLOAT_EQ(player->hitPoints, 100) << "a round before the tell";
    ASSERT_TRUE(RunUntil(1, [&] { return player->hitPoints < 100; }));
    EXPECT_FALSE(tell->activeSelf()) << "the tell outlasts the round";
    // The round lands after both waits: 3 s of firstShotDelay plus 0.5 s of delayShootTime gives
    // 3.5 s after first sight.
    EXPECT_NEAR(Time::time() - seen, 3.5f, 0.4f);

    // Waiting for the tell puts the death between the shooting pose and the round, the one moment
    // when the routine that would hide the tell is cut short.
    ASSERT_TRUE(RunUntil(5, [&] { return tell->activeSelf(); })) << "no tell before the next round";
    DamageInfo shot;
    ai->gameObject()->GetComponent<CharacterDamage>()->ApplyDamage(1000, shot);
    Run(0.1f);
    EXPECT_FALSE(tell->activeSelf()) << "a glint left on the body";
}

TEST_F(AIBehaviourTest, ShootsAVisiblePlayerInRangeAndDamagesHim) {
    AI* ai = MakeEnemy("Guard", {2, 0, -10}, [](AI& a) { a.standWatch = true; });
    ASSERT_TRUE(RunUntil(6, [&] { return player->hitPoints < 100; }));
    // The time of the next attack has already been moved into the future by the time the round
    // lands, which spaces out the shots.
    EXPECT_GT(ai->attackTime, Time::time());
    // The player's position is 0.9 m above the ground and the character's is at his feet; taking
    // off the 0.9 leaves a level direction, so only the heading is compared.
    EXPECT_LT(Math::Angle(ai->transform().forward(),
                          player->transform().position() - ai->transform().position() - Vec3(0, 0.9f, 0)),
              10);
    // Shots keep coming, each cycle at least delayShootTime + the clip apart.
    const float hp = player->hitPoints;
    Run(4);
    EXPECT_LT(player->hitPoints, hp);
}

TEST_F(AIBehaviourTest, NoShotBeyondShootRangeButItClosesIn) {
    // This puts 22 m between the two: near enough for the guard to attack, too far for him to
    // shoot. At 2 m/s he could cover 24 m in the 12 s allowed below.
    player->transform().SetPosition({0, 0.9f, 12});
    AI* ai = MakeEnemy("Guard", {0, 0, -10}, [](AI& a) {
        a.standWatch = true;
        a.runSpeed = 2;
    });
    ASSERT_TRUE(RunUntil(4, [&] { return ai->IsRoutineRunning("AttackTarget"); }));
    Run(0.5f);
    EXPECT_FLOAT_EQ(player->hitPoints, 100);
    EXPECT_LT(Flat(ai->agent->destination(), player->transform().position()), 0.5f);
    ASSERT_TRUE(RunUntil(12, [&] { return player->hitPoints < 100; }));
    EXPECT_LT(Flat(ai->transform().position(), player->transform().position()), ai->shootRange + 1);
}

TEST_F(AIBehaviourTest, DeathStopsEverything) {
    AI* ai = MakeEnemy("Guard", {2, 0, -10}, [](AI& a) { a.standWatch = true; });
    ASSERT_TRUE(RunUntil(6, [&] { return player->hitPoints < 100; }));
    ASSERT_TRUE(registry->Contains(*ai));
    ai->HealthComponent->ApplyDamage(1000, DamageInfo{});
    // Hit points and position are taken after the killing blow, so a round still on its way from
    // an unfinished Shoot, or a step further along the path, would show up 4 s later.
    const float hp = player->hitPoints;
    const Vec3 at = ai->transform().position();
    Run(4);
    EXPECT_FLOAT_EQ(player->hitPoints, hp);
    EXPECT_FALSE(registry->Contains(*ai));
    EXPECT_FALSE(ai->enabled());
    // Each routine is checked by name, because one left running could still move, turn or fire the
    // body.
    for (const char* r : {"StandWatch", "AttackTarget", "Shoot", "RotateTowards"})
        EXPECT_FALSE(ai->IsRoutineRunning(r)) << r;
    EXPECT_FALSE(ai->footstepsActive());
    EXPECT_LT(Flat(ai->transform().position(), at), 0.3f);
}

// The route and the friendly faction are given on purpose: huntPlayer must override both, so he
// skips the patrol and becomes faction 2.
TEST_F(AIBehaviourTest, AHunterRunsAtThePlayerFromAnywhereButSeesOnlyWithinItsRange) {
    WaypointGroup* route = Route({{-20, 0, -30}, {-25, 0, -30}});
    AI* ai = MakeEnemy("Hunter", {0, 0, -38}, [&](AI& a) {
        a.huntPlayer = true;
        a.waypointRoute = Ref<WaypointGroup>(route);
        a.factionNum = 1;
        a.runSpeed = 3;
    });
    Run(0.2f);
    EXPECT_FALSE(ai->IsRoutineRunning("Patrol"));
    EXPECT_EQ(ai->factionNum, 2);
    // Two ranges are at work: attackRange is raised to 2048 so that he pursues from anywhere,
    // while attackRangeAmt stays at 30 and limits what he can see.
    EXPECT_FLOAT_EQ(ai->attackRange, 2048);
    EXPECT_FLOAT_EQ(ai->attackRangeAmt, 30);
    EXPECT_EQ(ai->target.Get(), player->gameObject());
    EXPECT_LT(Flat(ai->agent->destination(), player->transform().position()), 0.5f);
    EXPECT_FLOAT_EQ(ai->agent->speed, 3);
    Run(1.5f);
    // After 1.7 s at 3 m/s he has run at most about 5 m of the 38, so he is still some 33 m away
    // and must not see the player yet.
    EXPECT_FALSE(ai->targetVisible) << "38 m off, beyond 30";
    ASSERT_TRUE(RunUntil(12, [&] { return player->hitPoints < 100; }));
    EXPECT_LT(Flat(ai->transform().position(), player->transform().position()), ai->shootRange + 0.5f);
}

TEST_F(AIBehaviourTest, HuntersReleasedTogetherDecideInDifferentFrames) {
    // Each decision re-orders the hunter's path to the player, who keeps moving: a new
    // destination marks the frame of a decision.
    std::vector<AI*> hunters;
    for (int i = 0; i < 18; ++i) {
        // A step of 0.349 rad is about 20 degrees, so the 18 hunters stand evenly on a full circle
        // of 35 m around the player.
        const float angle = i * 0.349f;
        hunters.push_back(MakeEnemy("Hunter", {std::cos(angle) * 35, 0, std::sin(angle) * 35}, [](AI& a) {
            a.huntPlayer = true;
            a.runSpeed = 1;
        }));
    }
    std::vector<Vec3> last(hunters.size());
    int most = 0, decisions = 0;
    for (int frame = 0; frame < 150; ++frame) {
        // The player shifts by 1 cm each frame, because a decision that led to an unchanged
        // destination could not be detected.
        player->transform().SetPosition({frame * 0.01f, 0.9f, 0});
        engine.Step(kDt);
        int now = 0;
        for (size_t i = 0; i < hunters.size(); ++i) {
            // The comparison adds 1 for each hunter whose destination changed in this frame. The
            // stored positions start at zero, which can give false changes at first, but those
            // frames are not counted.
            now += hunters[i]->agent->destination() != last[i];
            last[i] = hunters[i]->agent->destination();
        }
        if (frame >= 90) {  // past the first second's shared wait
            most = std::max(most, now);
            decisions += now;
        }
    }
    // Frames 90 to 149 are counted, and two decisions per hunter make 36, which proves that they
    // are still deciding; otherwise the limit below would hold for idle hunters too.
    EXPECT_GE(decisions, 18 * 2) << "every hunter decides every 0.3 s";
    // Hunters deciding in step would give 18 in a single frame, so a maximum of 2 shows that their
    // timers are spread out.
    EXPECT_LE(most, 2);
}

TEST_F(AIBehaviourTest, TurningStraightAlongAnAxisEndsAtOnce) {
    AI* ai = MakeEnemy("Guard", {0, 0, -10}, [](AI& a) {
        a.factionNum = 1;
        a.standWatch = true;
    });
    Run(0.5f);
    const Quat before = ai->transform().rotation();
    // The target differs from his position in x alone. StartRoutine runs the routine at once up to
    // its first wait, so its end can be checked without stepping a frame.
    ai->StartRoutine("RotateTowards", ai->RotateTowards({5, 0, -10}, 10, 2, false));
    EXPECT_FALSE(ai->turning);
    EXPECT_FALSE(ai->IsRoutineRunning("RotateTowards"));
    // The offset is now (5, 0, -5), a heading 135 degrees round from +z, so there is a real turn
    // to make and the routine is still busy when the call returns.
    ai->StartRoutine("RotateTowards", ai->RotateTowards({5, 0, -15}, 10, 2, false));
    EXPECT_TRUE(ai->turning);
    Run(2.1f);
    EXPECT_FALSE(ai->turning);
    EXPECT_GT(Math::Angle(before, ai->transform().rotation()), 100);
}

TEST_F(AIBehaviourTest, WithoutANavMeshTheCharacterSaysSoAndStaysInert) {
    // The spot is far outside the walkable ground, so the agent has nothing to stand on.
    AI* ai = MakeEnemy("Lost", {300, 0, 300}, [](AI& a) { a.standWatch = true; });
    Run(1);
    EXPECT_TRUE(log.Contains(AI::kNoNavMeshMessage));
    EXPECT_FALSE(ai->IsRoutineRunning("StandWatch"));
    EXPECT_FALSE(ai->footstepsActive());
}

TEST_F(AIBehaviourTest, SpawnedCharactersWaitForTheSpawnerAndHuntWhenTold) {
    // A template: awake itself, but under a sleeping holder, so only its copies live.
    GameObject* holder = GameObject::Create("Templates");
    // The holder must be asleep before the template is created beneath it, or the template could
    // come to life as a character of its own.
    holder->SetActive(false);
    AI* templ = MakeEnemy("Enemy", {0, 0, 0}, {}, &holder->transform());
    GameObject* spawnerObj = GameObject::Create("Spawner");
    spawnerObj->transform().SetPosition({10, 0, -20});
    auto* spawner = spawnerObj->AddComponent<NpcSpawner>();
    spawner->npcTemplate = Ref<GameObject>(templ->gameObject());
    spawner->huntPlayer = true;
    // With one character allowed at a time, the search below must find exactly one; a second would
    // mean that the template itself had woken.
    spawner->maxAlive = 1;
    Run(0.05f);
    std::vector<AI*> brains = FindObjectsOfType<AI>();
    ASSERT_EQ(brains.size(), 1u);
    AI* ai = brains.front();
    EXPECT_TRUE(ai->spawned);
    EXPECT_TRUE(ai->huntPlayer);
    EXPECT_EQ(ai->Spawner(), spawner);
    // The copy first sits in SpawnNPC, where the spawner's settings have reached it, and only
    // joins the hunt and the registry after that routine ends, within the next 0.2 s.
    EXPECT_TRUE(ai->IsRoutineRunning("SpawnNPC"));
    Run(0.2f);
    EXPECT_FALSE(ai->IsRoutineRunning("SpawnNPC"));
    EXPECT_TRUE(ai->IsRoutineRunning("AttackTarget"));
    EXPECT_TRUE(registry->Contains(*ai));
}

}  // namespace

// The shipped templates: an armed enemy that shoots from range and a zombie that hunts and
// strikes up close.
class AITemplateTest : public AiFixture {
public:
    // The content is opened and handed to the engine before the common set-up, so everything built
    // there can already draw on it. A failed open ends the set-up early.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(content.Open(SNIPER_SOURCE_CONTENT, error)) << error;
        engine.SetContent(&content);
        AiFixture::SetUp();
    }
    // The name must belong to a template in the content, since the result of the lookup is
    // dereferenced directly. The result is null when the template carries no AI, which callers
    // check; yaw is in degrees.
    AI* Spawn(const char* name, Vec3 at, float yaw) {
        GameObject* go = GameObject::Spawn(*engine.Template(name), at, Math::Euler(0, yaw, 0));
        return go->GetComponent<AI>();
    }
    ContentFolder content;
};

TEST_F(AITemplateTest, TheEnemyShootsThePlayerFromRange) {
    AI* ai = Spawn("Enemy", {3, 0, -20}, 0);
    ASSERT_NE(ai, nullptr);
    ASSERT_NE(ai->gameObject()->transform().Find("Head"), nullptr);
    EXPECT_EQ(ai->gameObject()->transform().Find("Head")->gameObject()->tag, "Head");
    EXPECT_EQ(ai->objectWithAnims.Get(), ai->gameObject()->transform().Find("Model")->gameObject());
    EXPECT_FALSE(ai->footSteps.empty());
    EXPECT_TRUE(RunUntil(8, [&] { return player->hitPoints < 100; }));
    EXPECT_TRUE(ai->turnsModel());
}

TEST_F(AITemplateTest, TheZombieHuntsAndStrikesUpClose) {
    AI* ai = Spawn("EnemyZombie", {-6, 0, -25}, 90);
    ASSERT_NE(ai, nullptr);
    // The zombie starts about 26 m from the player and has to come within reach first, which is
    // why it gets 30 s where the gunman gets 8.
    ASSERT_TRUE(RunUntil(30, [&] { return player->hitPoints < 100; }));
    EXPECT_LT(Flat(ai->transform().position(), player->transform().position()), 3);
}

// The model carrying the clips is a child of the character, so it comes to life after the
// character's set-up: the set-up must still find its clips and keep what it sets on them
// (speeds, layers under the shoot clip), for every character template that ships.
TEST_F(AITemplateTest, EveryCharacterTemplatesClipSetUpReachesItsModel) {
    // Templates are found by listing the folder, so a newly added character is covered without a
    // change here. Those without an AI are skipped.
    int characters = 0;
    for (const auto& file :
         std::filesystem::directory_iterator(std::filesystem::path(SNIPER_SOURCE_CONTENT) / "templates")) {
        const std::string name = file.path().stem().string();
        const GameObject* original = engine.Template(name);
        if (!original || !original->GetComponent<AI>()) continue;
        SCOPED_TRACE(name);
        ++characters;
        // No frame runs between the spawn and the checks, so everything asserted below must
        // already be in place when Spawn returns.
        AI* ai = Spawn(name.c_str(), {3, 0, -20}, 0);
        Animation* anim = ai->AnimationComponent.Get();
        ASSERT_NE(anim, nullptr);
        EXPECT_NE(anim->gameObject(), ai->gameObject()) << "the clips sit on the model child";
        for (const char* locomotion : {"idle", "walk", "run"}) {
            const AnimationState* s = anim->State(locomotion);
            ASSERT_NE(s, nullptr) << locomotion;
            // Movement clips share layer -1, which lets a clip on a higher layer cover them while
            // it plays.
            EXPECT_EQ(s->layer, -1) << locomotion;
        }
        EXPECT_FLOAT_EQ(anim->State("walk")->speed, ai->walkAnimSpeed);
        EXPECT_FLOAT_EQ(anim->State("run")->speed, ai->runAnimSpeed);
        // The shoot clip is optional, since a character that strikes up close may have none; its
        // settings are only checked where it exists.
        if (const AnimationState* shoot = anim->State("shoot")) {
            EXPECT_EQ(shoot->wrapMode, WrapMode::Once);
            EXPECT_FLOAT_EQ(shoot->speed, ai->shootAnimSpeed);
            EXPECT_GT(shoot->layer, -1) << "the shoot clip plays over the locomotion";
        }
        EXPECT_TRUE(anim->IsPlaying("idle")) << "the idle pose at set-up";
        // The character is removed and a frame is run before the next one is spawned on the same
        // spot.
        GameObject::Destroy(ai->gameObject());
        Run(kDt);
    }
    // Without this minimum, an empty folder or templates that fail to load would let the test pass
    // with nothing checked.
    EXPECT_GE(characters, 2);
    for (const std::string& w : log.warnings) EXPECT_EQ(w.find("Animation on"), std::string::npos) << w;
}

TEST_F(AITemplateTest, TheEnemyShowsItsShootClipWhileItFires) {
    AI* ai = Spawn("Enemy", {3, 0, -20}, 0);
    ASSERT_NE(ai, nullptr);
    // The missing component is turned into a null state, so the check below reports it instead of
    // the test crashing.
    const AnimationState* shoot = ai->AnimationComponent ? ai->AnimationComponent->State("shoot") : nullptr;
    ASSERT_NE(shoot, nullptr);
    // The state is read live through the pointer as the frames pass. A weight above 0.9 means the
    // clip has almost fully blended in, not merely been started.
    EXPECT_TRUE(RunUntil(8, [&] { return shoot->weight > 0.9f; })) << "the shoot clip never showed";
}
