/*
 * Measures three basic engine costs: updating many components, carrying many waiting routines and
 * spawning a copy of a template. Each benchmark makes its own engine and fills it before the timed
 * loop, so only the work inside the loop is measured.
 */
#include <benchmark/benchmark.h>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace {
// Overrides the update with an empty body, so that the time measured is the engine's cost of
// reaching each component.
class Idle : public Component {
public:
    void OnUpdate() override {}
};
SNIPER_COMPONENT(Idle)

class Sleeper : public Component {
public:
    // The wait is about 60 million frames at 60 Hz, so the routines stay suspended while frames
    // are timed.
    Routine Sleep() {
        while (true) co_await Wait::Seconds(1e6f);
    }
};
SNIPER_COMPONENT(Sleeper)

// A frame over 10,000 components whose per-frame step does nothing.
void BM_FrameOf10kComponents(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 100; ++i) {
        GameObject* go = GameObject::Create("Group");
        for (int j = 0; j < 100; ++j) go->AddComponent<Idle>();
    }
    // An untimed frame first, to keep first-frame work out of the results.
    engine.Step(Time::kFixedStep);
    for (auto _ : state) engine.Step(Time::kFixedStep);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameOf10kComponents)->Unit(benchmark::kMicrosecond);

// 10,000 routines waiting on game time (100 per component): the cost a frame pays for them.
void BM_FrameOf10kWaitingRoutines(benchmark::State& state) {
    Engine engine;
    GameObject* go = GameObject::Create("Sleepers");
    for (int i = 0; i < 100; ++i) {
        auto* s = go->AddComponent<Sleeper>();
        for (int j = 0; j < 100; ++j) s->StartRoutine("Sleep", s->Sleep());
    }
    engine.Step(Time::kFixedStep);
    for (auto _ : state) engine.Step(Time::kFixedStep);
}
BENCHMARK(BM_FrameOf10kWaitingRoutines)->Unit(benchmark::kMicrosecond);

// Spawning a copy of a 20-object template (and destroying it again, outside the timing).
void BM_Spawn20ObjectTemplate(benchmark::State& state) {
    Engine engine;
    engine.RegisterTemplate("Window", [](GameObject& root) {
        Scene& store = *root.scene();
        for (int i = 0; i < 19; ++i) {
            // Created in the root's own scene and then attached to it; with the root, the 19
            // children make 20 objects.
            GameObject* child = Engine::Get().CreateObjectIn(store, "Child");
            Engine::Get().Reparent(*child, &root, false);
            child->AddComponent<Idle>();
        }
    });
    // Fetched before the loop, so that getting the template is not part of the spawn time.
    GameObject* t = engine.Template("Window");
    for (auto _ : state) {
        GameObject* copy = GameObject::Spawn(*t);
        state.PauseTiming();
        GameObject::Destroy(copy);
        // Runs a frame while the clock is stopped, so that the destroyed copy's clean-up is not
        // timed and copies do not pile up.
        engine.Step(Time::kFixedStep);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Spawn20ObjectTemplate)->Unit(benchmark::kMicrosecond);
}  // namespace
