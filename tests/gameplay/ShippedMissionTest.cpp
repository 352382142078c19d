#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ai/AI.h"
#include "campaign/EventHandlerMaps.h"
#include "gameplay/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/NpcAttack.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/WaypointGroup.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "support/LogCapture.h"
#include "support/MissionBoot.h"

namespace {

// Every shipped mission played from the real game's boot, one after another in the same
// run. Frames of 50 ms (enough for the AI's 0.3 s decisions) keep the 25 missions cheap:
// about 3 s for the idle test, 8 s under the sanitizers.
class ShippedMissionTest : public MissionBoot {
protected:
    static constexpr float kCoarseFrame = 1.0f / 20;
    static constexpr float kLimit = 180;  // seconds of game time

    void Coarse(float seconds) {
        for (int n = static_cast<int>(seconds / kCoarseFrame + 0.5f); n > 0; --n) {
            app.engine().Step(kCoarseFrame);
            Input::EndFrame();
        }
    }

    // One mission loaded and started as the front end starts it (START on its briefing once
    // it is up, after the intro flight).
    bool StartMission(EventHandlerMaps& navigator, Maps& region, MissionGroups& group, Missions& mission) {
        navigator.SetActiveMap(&region);
        navigator.SetActiveMissionGroup(&group);
        navigator.SetActiveMission(&mission);
        GameManager::isComplete = false;
        GameManager::isStartLerpCam = false;
        Time::SetTimeScale(1);
        app.engine().LoadScene("GamePlay");
        Coarse(0.2f);
        GameObject* player = GameManager::Instance()->player.Get();
        for (float waited = 0; waited < 15 && !player->activeInHierarchy(); waited += 0.25f) {
            if (Shown("WinInstructions/Panel/btnStart")) Click("WinInstructions/Panel/btnStart");
            Coarse(0.25f);
        }
        return player->activeInHierarchy();
    }

    // Each mission of the campaign in order, loaded and started (START on its briefing
    // once it is up, after the intro flight); `play` gets it with the time of its start.
    void ForEachMission(const std::function<void(const Missions&, float started)>& play) {
        EventHandlerMaps* navigator = FindObjectOfType<EventHandlerMaps>();
        ASSERT_NE(navigator, nullptr);
        int missions = 0;
        for (Maps& region : navigator->mapsData->maps)
            for (MissionGroups& group : region.missionGroups)
                for (Missions& mission : group.missions) {
                    SCOPED_TRACE(mission.missionHeader);
                    ASSERT_TRUE(StartMission(*navigator, region, group, mission))
                        << "the mission did not start";
                    play(mission, Time::time());
                    ++missions;
                }
        EXPECT_EQ(missions, 25);
    }

    PlayerCharacter* Body() { return GameManager::Instance()->player->GetComponent<PlayerCharacter>(); }

    // A gunman placed by the test, and what it saw and did.
    struct Gunman {
        Ref<AI> ai;
        float sawAt = -1, firstRoundAt = -1;
        int hits = 0;
        void Watch(const PlayerCharacter& player) {
            const float now = Time::time();
            if (sawAt < 0 && ai->targetVisible && ai->target.Get() == player.gameObject()) sawAt = now;
            if (firstRoundAt < 0 && ai->gameObject()->GetComponent<NpcAttack>()->roundsFired() > 0)
                firstRoundAt = now;
        }
    };
    static constexpr float kGunmanRange = 58;           // metres from the player, inside the rifleman's reach
    static constexpr float kAimWatch = 60;              // seconds watched with the player aiming
    static constexpr float kDuckWatch = 20;             // and keeping his head down
    static constexpr float kHitRate[] = {0.15f, 0.5f};  // the guide's 20-45 %, with room for chance
    static constexpr float kFirstShot[] = {3, 6.5f};    // seconds; the guide's 3-6, and a decision's lag

    // `count` places on open ground `range` metres from the player, 3 m apart, as near the
    // middle of his view as there are: on the mesh, each with a clear line to him.
    std::vector<Vec3> FiringSpots(const PlayerCharacter& player, float range, size_t count) {
        const Vec3 post = player.transform().position();
        const Vec3 forward = player.transform().forward();
        const float heading = std::atan2(forward.x, forward.z);
        const float across = std::sqrt(range * range - post.y * post.y);
        std::vector<Vec3> spots;
        for (int step = 0; step < 120 && spots.size() < count; ++step) {
            const float angle =
                heading + Math::kDeg2Rad * static_cast<float>((step % 2 ? 1 : -1) * (step / 2));
            const Vec3 guess = post + Vec3(std::sin(angle), 0, std::cos(angle)) * across;
            NavMeshHit hit;
            if (!NavMesh::SamplePosition(Vec3(guess.x, 0, guess.z), hit, 0.5f) || hit.position.y > 0.5f)
                continue;
            if (std::any_of(spots.begin(), spots.end(),
                            [&](Vec3 s) { return Math::Distance(s, hit.position) < 3; }))
                continue;
            if (Physics::Linecast(hit.position + Vec3(0, 1.6f, 0), post + Vec3(0, 0.45f, 0),
                                  LayerMask::GetMask({0})))
                continue;
            spots.push_back(hit.position);
        }
        return spots;
    }

    void Down(AI& ai) {
        auto* enemy = ai.gameObject()->GetComponent<CharacterDamage>();
        if (!enemy || enemy->hitPoints <= 0) return;
        DamageInfo shot;
        shot.attacker = Body()->gameObject();
        shot.headShot = true;
        enemy->ApplyDamage(10000, shot);
    }

    // A guard with a route, followed while he lives: how far he walked before he first saw
    // the player, and how soon he saw him once the player aimed.
    struct Patrol {
        Ref<AI> ai;
        std::string name;
        Vec3 last;
        float walked = 0, seconds = 0, walkedFor = 0, noticedAfter = -1;
        bool engaged = false;
    };
    static constexpr float kTrackStep = 0.5f;  // seconds
    static constexpr float kWalkTime = 20;     // seconds a guard is watched walking before the player aims
    static constexpr float kPatrolWalk =
        5;  // metres he walks in that time at the least (short routes turn often)

    void TrackPatrols(std::vector<Patrol>& patrols) {
        for (AI* ai : FindObjectsOfType<AI>())
            if (ai->waypointRoute && ai->waypointRoute->Count() > 1 &&
                std::none_of(patrols.begin(), patrols.end(),
                             [&](const Patrol& p) { return p.ai.Get() == ai; }))
                patrols.push_back(
                    {Ref<AI>(ai), ai->waypointRoute->gameObject()->name, ai->transform().position()});
        const bool aiming = Body()->zoomed;
        for (Patrol& patrol : patrols) {
            AI* ai = patrol.ai.Get();
            if (!ai || !ai->enabled() || patrol.engaged) continue;
            patrol.engaged = ai->targetVisible && ai->target && ai->target.Get() == ai->playerObj.Get();
            if (aiming) {
                patrol.noticedAfter = std::max(patrol.noticedAfter, 0.0f) + kTrackStep;
                continue;
            }
            EXPECT_FALSE(patrol.engaged) << patrol.name << " saw the player behind the parapet";
            const Vec3 now = ai->transform().position();
            patrol.walked += Math::Distance(patrol.last, now);
            patrol.seconds += kTrackStep;
            patrol.walkedFor = patrol.seconds;
            patrol.last = now;
        }
    }
};

// An idle player loses every mission within three minutes: the first wave's hunters climb
// to the roof (the gunmen do not see him ducked behind the parapet). No warning is logged
// on the way.
TEST_F(ShippedMissionTest, EveryMissionIsLostWithinThreeMinutesByAnIdlePlayer) {
    ForEachMission([&](const Missions& mission, float started) {
        LogCapture log;
        const PlayerCharacter* body = Body();
        while (!body->dead() && Time::time() - started <= kLimit) Coarse(1);
        const float seconds = Time::time() - started;
        EXPECT_LE(seconds, kLimit) << "not lost";
        std::printf("idle defeat: %s after %.0f s\n", mission.missionHeader.c_str(), seconds);
        for (const std::string& warning : log.warnings) ADD_FAILURE() << warning;
    });
}

// Every guard with a route walks it while the player keeps his head down behind the
// parapet, and notices him once he raises the scope. The other enemies fall as they
// appear, and each guard once he has noticed the player, so the waves go on.
TEST_F(ShippedMissionTest, GuardsWalkTheirRoutesUntilTheyNoticeTheAimingPlayer) {
    int guards = 0;
    ForEachMission([&](const Missions& mission, float started) {
        PlayerCharacter* body = Body();
        std::vector<Patrol> patrols;
        while (!Shown("WinVictory") && Time::time() - started <= kLimit) {
            body->hitPoints = body->maximumHitPoints;  // the walk is measured, not the danger
            Coarse(kTrackStep);
            TrackPatrols(patrols);
            bool walking = false;
            for (Patrol& patrol : patrols)
                walking = walking || (patrol.ai && !patrol.engaged && patrol.seconds < kWalkTime);
            body->zoomed = !walking && std::any_of(patrols.begin(), patrols.end(),
                                                   [](const Patrol& p) { return p.ai && !p.engaged; });
            for (AI* ai : FindObjectsOfType<AI>()) {
                const auto found = std::find_if(patrols.begin(), patrols.end(),
                                                [&](const Patrol& p) { return p.ai.Get() == ai; });
                if (found == patrols.end() || found->engaged) Down(*ai);
            }
        }
        EXPECT_TRUE(Shown("WinVictory")) << "no victory";
        body->zoomed = false;
        for (const Patrol& patrol : patrols) {
            std::printf(
                "patrol: %s, %s walked %.0f m in %.1f s, noticed the aiming player %.1f s after he rose\n",
                mission.missionHeader.c_str(), patrol.name.c_str(), patrol.walked, patrol.walkedFor,
                patrol.noticedAfter);
            EXPECT_GT(patrol.walked, kPatrolWalk) << patrol.name << " stood instead of walking his route";
            EXPECT_TRUE(patrol.engaged) << patrol.name << " never noticed the aiming player";
            ++guards;
        }
    });
    EXPECT_GT(guards, 10);
}

// Gunmen of each role and tier, three side by side 58 m from the post of the first mission
// (its own enemies kept out of the way), against a player who aims over the parapet and
// one who keeps his head down: aiming, he is hit by 20-45 % of their rounds and the first
// round of each comes 3-6 s after that gunman first saw him; ducked, he is not seen at all.
TEST_F(ShippedMissionTest, GunmenHitAndWaitAsTheirRoleAndTierSay) {
    EventHandlerMaps* navigator = FindObjectOfType<EventHandlerMaps>();
    ASSERT_NE(navigator, nullptr);
    Maps& region = navigator->mapsData->maps[0];
    ASSERT_TRUE(
        StartMission(*navigator, region, region.missionGroups[0], region.missionGroups[0].missions[0]));
    PlayerCharacter* body = Body();
    std::vector<Gunman> gunmen;
    body->damaged.Add([&](float, GameObject* attacker) {
        for (Gunman& g : gunmen) g.hits += g.ai && attacker == g.ai->gameObject();
    });
    const std::vector<Vec3> spots = FiringSpots(*body, kGunmanRange, 3);
    ASSERT_EQ(spots.size(), 3u) << "no open ground 58 m from the post";
    for (const char* role : {"Rifleman", "Marksman"})
        for (int tier = 1; tier <= 3; ++tier)
            for (bool aiming : {true, false}) {
                const std::string name = role + std::to_string(tier);
                SCOPED_TRACE(name + (aiming ? ", aiming" : ", ducked"));
                const GameObject* original = app.engine().Template(name);
                ASSERT_NE(original, nullptr);
                for (Vec3 spot : spots) {
                    const Vec3 toPost = body->transform().position() - spot;
                    GameObject* go =
                        GameObject::Spawn(*original, spot, Math::LookRotation(Vec3(toPost.x, 0, toPost.z)));
                    gunmen.push_back({Ref<AI>(go->GetComponent<AI>())});
                }
                const float start = Time::time();
                while (Time::time() - start < (aiming ? kAimWatch : kDuckWatch)) {
                    body->hitPoints = body->maximumHitPoints;
                    body->zoomed = aiming;
                    for (AI* ai : FindObjectsOfType<AI>())
                        if (std::none_of(gunmen.begin(), gunmen.end(),
                                         [&](const Gunman& g) { return g.ai.Get() == ai; }))
                            ai->gameObject()->SetActive(false);
                    Coarse(kCoarseFrame);
                    for (Gunman& g : gunmen) g.Watch(*body);
                }
                int rounds = 0, hits = 0;
                float delays = 0;
                for (const Gunman& g : gunmen) {
                    rounds += g.ai->gameObject()->GetComponent<NpcAttack>()->roundsFired();
                    hits += g.hits;
                    if (!aiming) {
                        EXPECT_LT(g.sawAt, 0) << "saw the player behind the parapet";
                        continue;
                    }
                    ASSERT_GE(g.sawAt, 0) << "never saw the aiming player";
                    ASSERT_GE(g.firstRoundAt, 0) << "never fired";
                    const float delay = g.firstRoundAt - g.sawAt;
                    EXPECT_GE(delay, kFirstShot[0]) << "fired too soon after seeing him";
                    EXPECT_LE(delay, kFirstShot[1]) << "fired too late after seeing him";
                    delays += delay;
                }
                const float rate = rounds ? static_cast<float>(hits) / static_cast<float>(rounds) : 0;
                if (aiming) {
                    std::printf(
                        "gunmen: %s aiming: %d rounds, %d hits (%.0f %%), first round %.1f s after first "
                        "sight\n",
                        name.c_str(), rounds, hits, rate * 100, delays / static_cast<float>(gunmen.size()));
                    EXPECT_GE(rounds, 15);
                    EXPECT_GE(rate, kHitRate[0]);
                    EXPECT_LE(rate, kHitRate[1]);
                } else {
                    std::printf("gunmen: %s ducked: %d rounds, %d hits\n", name.c_str(), rounds, hits);
                    EXPECT_EQ(rounds, 0) << "fired at a player behind the parapet";
                    EXPECT_EQ(hits, 0);
                }
                for (Gunman& g : gunmen) GameObject::Destroy(g.ai->gameObject());
                gunmen.clear();
                Coarse(0.5f);
            }
}

// Every enemy a mission releases counts toward its waves, the spawners' reinforcements
// too: a player who downs each one as it appears wins every mission.
TEST_F(ShippedMissionTest, EveryMissionIsWonWhenEachEnemyFallsAsItAppears) {
    ForEachMission([&](const Missions& mission, float started) {
        PlayerCharacter* body = Body();
        while (!Shown("WinVictory") && Time::time() - started <= kLimit) {
            body->hitPoints = body->maximumHitPoints;  // this test is about the count, not the danger
            for (AI* ai : FindObjectsOfType<AI>()) Down(*ai);
            Coarse(0.5f);
        }
        EXPECT_TRUE(Shown("WinVictory")) << mission.missionHeader << ": no victory";
    });
}

}  // namespace
