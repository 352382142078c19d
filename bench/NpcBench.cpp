/*
 * Times an engine frame of 1,000 idle characters, and a single target search among them. Both
 * benchmarks build a CrowdedLevel, whose constructor does the untimed work: load and bake the
 * level, look up the registry, add a still player, create and register the characters and let five
 * frames pass. The registry and the list of brains are public so that a benchmark can query them
 * directly.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchBrain.h"
#include "BenchCharacter.h"
#include "platform/anim/Animation.h"
#include "platform/content/ContentFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/NpcAttack.h"
#include "platform/fps/NpcRegistry.h"
#include "platform/fps/PlayerWalker.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSettings.h"
#include "platform/physics/CharacterController.h"

namespace {
constexpr float kDt = Time::kFixedStep;

// The shipped test level with 1,000 registered characters standing on the mesh: body
// and head colliders, an agent, damage, attack and an idle clip each.
class CrowdedLevel {
public:
    CrowdedLevel() {
        std::string error;
        if (!content_.Open(SNIPER_SOURCE_CONTENT, error)) Log::Warning(error);
        engine_.SetContent(&content_);
        engine_.LoadScene("TestLevel");
        engine_.Step(kDt);
        NavMeshSettings* settings = FindObjectOfType<NavMeshSettings>();
        settings->maxAgents = 1024;  // every character gets a crowd slot
        NavMesh::Get().SetSource(settings);
        NavMesh::Get().EnsureBaked();
        // Character() adds each brain to this registry, so the lookup has to come before the loop
        // below.
        registry = NpcRegistry::Find();
        GameObject* player = GameObject::Create("Player");
        player->transform().SetPosition({0, 1, -40});
        player->AddComponent<CharacterController>();
        player->AddComponent<PlayerWalker>()->SetEnabled(false);  // stands still
        // Seeded right before the placement, so random draws made while the scene loaded do not
        // shift the characters.
        Random::Seed(5);
        // Factions cycle through 1, 2, 3: i = 0 gives 1, i = 2 gives 3, i = 3 gives 1 again. Of
        // the 1,000 characters 334 are in faction 1 and 333 in each of the others.
        for (int i = 0; i < 1000; ++i) brains.push_back(Character(RandomGroundPoint(), i % 3 + 1));
        for (int i = 0; i < 5; ++i) engine_.Step(kDt);
        size_t placed = 0;
        // Each bool adds 0 or 1. A shortfall only logs a warning and the benchmark still runs, so
        // look for it before comparing times.
        for (BenchBrain* b : brains) placed += b->gameObject()->GetComponent<NavMeshAgent>()->isOnNavMesh();
        if (placed != brains.size()) Log::Warning("only " + std::to_string(placed) + " agents on the mesh");
    }
    Engine& engine() { return engine_; }
    NpcRegistry* registry = nullptr;
    std::vector<BenchBrain*> brains;

private:
    static Vec3 RandomGroundPoint() {
        for (;;) {
            NavMeshHit hit;
            const Vec3 p(Random::Range(-45.0f, 45.0f), 0, Random::Range(-45.0f, 45.0f));
            if (NavMesh::SamplePosition(p, hit, 0.5f)) return hit.position;
        }
    }
    BenchBrain* Character(Vec3 at, int faction) {
        GameObject* go = GameObject::Create("Zombie");
        go->transform().SetPosition(at);
        auto* brain = go->AddComponent<BenchBrain>();
        // Set before registry->Add below, so the brain is registered with its final faction.
        brain->faction = faction;
        go->AddComponent<CharacterDamage>();
        go->AddComponent<NpcAttack>();
        auto* anim = go->AddComponent<Animation>();
        anim->AddClip({"idle", 2, WrapMode::Loop, -1, 1});
        anim->Play("idle");
        AddCharacterBody(*go, 10);
        go->AddComponent<NavMeshAgent>();
        registry->Add(*brain);
        return brain;
    }

    Engine engine_;
    ContentFolder content_;
};
}  // namespace

// One engine frame of 1,000 idle characters carrying the framework's components.
static void BM_Frame1000IdleNpcs(benchmark::State& state) {
    CrowdedLevel level;
    for (auto _ : state) level.engine().Step(kDt);
}
BENCHMARK(BM_Frame1000IdleNpcs)->Unit(benchmark::kMicrosecond);

// One target choice over a registry of 1,000 characters.
static void BM_FindClosestTarget1000(benchmark::State& state) {
    CrowdedLevel level;
    size_t i = 0;
    for (auto _ : state) {
        // Askers take turns, so the time averages over positions and factions; no frame runs in
        // between, so the crowd stays put.
        BenchBrain* asker = level.brains[i++ % level.brains.size()];
        level.registry->FindClosestTarget(asker->gameObject(), *asker, asker->transform().position(), 30,
                                          asker->faction);
    }
}
BENCHMARK(BM_FindClosestTarget1000)->Unit(benchmark::kMicrosecond);
