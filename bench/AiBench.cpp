/*
 * Times engine frames for a ring of enemies that keep walking and looking without ever reaching a
 * fight. PatrolLevel does everything costly in its constructor: it builds the yard, the player and
 * the enemies, runs the level until they are under way and counts those that are. The benchmark
 * then only steps the level's engine. Objects are created through static calls that are not handed
 * an engine, so engine_ has to exist before the first one and lives as long as the level.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "BenchCharacter.h"
#include "BenchPlayer.h"
#include "ai/AI.h"
#include "platform/anim/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/NpcAttack.h"
#include "platform/fps/NpcRegistry.h"
#include "platform/fps/WaypointGroup.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSettings.h"
#include "platform/physics/BoxCollider.h"

namespace {
constexpr float kDt = Time::kFixedStep;

// 100 enemies patrolling two-point routes in a ring around the player, who stands in a
// walled yard: each picks him as its target and keeps casting sight rays that the walls
// block, so every character patrols and looks, none engages.
class PatrolLevel {
public:
    PatrolLevel() {
        Random::Seed(3);
        Block({0, -0.5f, 0}, {120, 1, 120});
        // Each pass adds one wall across x and one across z, at -4 and then at 4, which closes the
        // yard. The walls reach from the ground to y = 4, well above the enemies' eye height of
        // 1.6.
        for (float side : {-1.0f, 1.0f}) {
            Block({side * 4, 2, 0}, {0.5f, 4, 8});
            Block({0, 2, side * 4}, {8, 4, 0.5f});
        }
        GameObject::Create("NavMesh")->AddComponent<NavMeshSettings>();
        GameObject::Create(NpcRegistry::kObjectName)->AddComponent<NpcRegistry>();
        AddStandingPlayer({0, 0.9f, 0});
        for (int i = 0; i < 100; ++i) Enemy(i);
        // At 60 steps a second this is 3 s of game time, spent before any timing starts.
        for (int i = 0; i < 180; ++i) engine_.Step(kDt);  // spawned, settled, walking
        int looking = 0;
        for (AI* ai : FindObjectsOfType<AI>())
            looking += ai->IsRoutineRunning("Patrol") && ai->target && ai->stepInterval > 0;
        // A shortfall only warns and the benchmark still runs, so its times stand for the full
        // load only when this message is absent.
        if (looking != 100)
            Log::Warning("only " + std::to_string(looking) + " of 100 enemies patrol and look");
    }
    Engine& engine() { return engine_; }

private:
    static void Block(Vec3 position, Vec3 size) {
        GameObject* go = GameObject::Create("Block");
        go->transform().SetPosition(position);
        go->transform().SetLocalScale(size);
        go->AddComponent<BoxCollider>()->SetStatic(true);
    }
    static void Enemy(int i) {
        // 100 steps of 0.0628 rad make 6.28, one full turn. The radius cycles through 12, 15, 18,
        // 21 and 24: enemy 7 stands at 0.44 rad on the ring of 18.
        const float angle = i * 0.0628f;
        const float radius = 12 + (i % 5) * 3.0f;
        const Vec3 at(std::cos(angle) * radius, 0, std::sin(angle) * radius);
        // This is the circle's tangent at that spot, 4 long. The two waypoints lie 8 apart and no
        // nearer the centre than the spot itself, so routes stay outside the yard.
        const Vec3 along(-std::sin(angle) * 4, 0, std::cos(angle) * 4);
        GameObject* route = GameObject::Create("Route");
        auto* group = route->AddComponent<WaypointGroup>();
        for (Vec3 p : {at - along, at + along}) {
            GameObject* w = GameObject::Create("Waypoint", &route->transform());
            w->transform().SetPosition(p);
            group->wayPoints.emplace_back(w);
        }
        GameObject* go = GameObject::Create("Enemy " + std::to_string(i));
        // The enemy stays inactive until its components and fields are all in place, so nothing
        // starts on a half-built character.
        go->SetActive(false);
        go->transform().SetPosition(at);
        AddCharacterBody(*go, 10);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->radius = 0.4f;
        go->AddComponent<CharacterDamage>();
        go->AddComponent<NpcAttack>();
        auto* anim = go->AddComponent<Animation>();
        for (const char* clip : {"idle", "walk", "run", "shoot"})
            anim->clips.push_back({clip, 1, WrapMode::Loop, 0, 1});
        auto* ai = go->AddComponent<AI>();
        ai->factionNum = 2;
        ai->eyeHeight = 1.6f;
        ai->walkSpeed = 1.5f;
        ai->waypointRoute = Ref<WaypointGroup>(group);
        go->SetActive(true);
    }

    Engine engine_;
};
}  // namespace

// One engine frame with 100 patrolling, looking enemies (their agents, clips, sounds and
// sight rays included).
static void BM_Frame100PatrollingAi(benchmark::State& state) {
    PatrolLevel level;
    for (auto _ : state) level.engine().Step(kDt);
}
BENCHMARK(BM_Frame100PatrollingAi)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
