/*
 * Times the navigation mesh bake and whole engine frames with a crowd on the baked level. Each
 * benchmark builds its own LoadedLevel, which opens the content, loads the scene, sets the agent
 * limit and bakes. The frame benchmarks then seed the random generator, scatter characters over
 * the mesh and run untimed frames before the timed loop. The mesh is reached through the shared
 * NavMesh::Get(), so a level must be built before any point is sampled.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/content/ContentFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSettings.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

namespace {
constexpr float kDt = Time::kFixedStep;

// The shipped test level, loaded and baked, with room for `maxAgents`.
class LoadedLevel {
public:
    explicit LoadedLevel(int maxAgents) {
        std::string error;
        if (!content_.Open(SNIPER_SOURCE_CONTENT, error)) Log::Warning(error);
        engine_.SetContent(&content_);
        engine_.LoadScene("TestLevel");
        engine_.Step(kDt);
        settings_ = FindObjectOfType<NavMeshSettings>();
        settings_->maxAgents = maxAgents;
        Rebake();
    }
    // Repeated calls hand over the same settings object, so the bake benchmark measures a full
    // bake only while SetSource makes EnsureBaked start afresh.
    void Rebake() {
        NavMesh::Get().SetSource(settings_);
        NavMesh::Get().EnsureBaked();
    }
    Engine& engine() { return engine_; }
    // Draws points on a 90 x 90 m square at height 0 until one lies within 0.5 of the mesh, and
    // returns the mesh position, not the drawn one. With no mesh near that square it would loop
    // forever.
    Vec3 RandomGroundPoint() {
        for (;;) {
            NavMeshHit hit;
            const Vec3 p(Random::Range(-45.0f, 45.0f), 0, Random::Range(-45.0f, 45.0f));
            if (NavMesh::SamplePosition(p, hit, 0.5f)) return hit.position;
        }
    }

private:
    Engine engine_;
    ContentFolder content_;
    NavMeshSettings* settings_ = nullptr;
};

// A character: body capsule, head sphere on a child, and an agent.
NavMeshAgent* Character(Vec3 at) {
    GameObject* go = GameObject::Create("Zombie");
    go->transform().SetPosition(at);
    auto* body = go->AddComponent<CapsuleCollider>();
    // A 1.8 high capsule centred at 0.9 spans 0 to 1.8, so the object's position is at the feet.
    // The head sphere below spans 1.5 to 1.8, level with the capsule's top.
    body->SetCenter({0, 0.9f, 0});
    body->SetRadius(0.35f);
    body->SetHeight(1.8f);
    GameObject* head = GameObject::Create("Head", &go->transform());
    head->transform().SetLocalPosition({0, 1.65f, 0});
    head->tag = "Head";
    head->AddComponent<SphereCollider>()->SetRadius(0.15f);
    return go->AddComponent<NavMeshAgent>();
}
}  // namespace

static void BM_BakeTestLevel(benchmark::State& state) {
    LoadedLevel level(256);
    for (auto _ : state) level.Rebake();
    state.counters["polygons"] = NavMesh::Get().PolygonCount();
}
BENCHMARK(BM_BakeTestLevel)->Unit(benchmark::kMillisecond);

// One engine frame with 200 agents walking across the level (new targets on arrival).
static void BM_Frame200MovingAgents(benchmark::State& state) {
    LoadedLevel level(256);
    Random::Seed(3);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 200; ++i) agents.push_back(Character(level.RandomGroundPoint()));
    level.engine().Step(kDt);
    for (NavMeshAgent* a : agents) a->SetDestination(level.RandomGroundPoint());
    for (int i = 0; i < 30; ++i) level.engine().Step(kDt);  // under way
    for (auto _ : state) {
        level.engine().Step(kDt);
        // Sampling a new target and setting it fall inside the timed loop, so arrivals are part of
        // the frame time.
        for (NavMeshAgent* a : agents)
            if (!a->hasPath()) a->SetDestination(level.RandomGroundPoint());
    }
}
BENCHMARK(BM_Frame200MovingAgents)->Unit(benchmark::kMicrosecond);

// One engine frame with 1,000 characters standing still (colliders and agents).
static void BM_Frame1000IdleCharacters(benchmark::State& state) {
    LoadedLevel level(1024);
    Random::Seed(5);
    for (int i = 0; i < 1000; ++i) Character(level.RandomGroundPoint());
    for (int i = 0; i < 120; ++i) level.engine().Step(kDt);  // settled
    for (auto _ : state) level.engine().Step(kDt);
}
BENCHMARK(BM_Frame1000IdleCharacters)->Unit(benchmark::kMicrosecond);

// The same frame when something casts a ray: the world checks every collider for moves.
static void BM_Frame1000IdleCharactersWithARay(benchmark::State& state) {
    LoadedLevel level(1024);
    // Same seed, count and settling frames as BM_Frame1000IdleCharacters, so the two times differ
    // by what the ray adds.
    Random::Seed(5);
    for (int i = 0; i < 1000; ++i) Character(level.RandomGroundPoint());
    for (int i = 0; i < 120; ++i) level.engine().Step(kDt);
    RaycastHit hit;
    for (auto _ : state) {
        level.engine().Step(kDt);
        benchmark::DoNotOptimize(Physics::Raycast({0, 1.6f, -40}, {0, 0, 1}, hit, 80));
    }
}
BENCHMARK(BM_Frame1000IdleCharactersWithARay)->Unit(benchmark::kMicrosecond);
