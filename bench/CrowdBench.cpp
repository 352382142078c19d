#include <benchmark/benchmark.h>

#include "CrowdWorkload.h"

namespace {
void Report(benchmark::State& state, const CrowdWorkload& w) {
    const CrowdWorkload::Counters& c = w.counters();
    if (w.kind() == CrowdWorkload::Kind::Wanderers) {  // the hunters' AI keeps its own counts
        state.counters["rays"] = static_cast<double>(c.rays);
        state.counters["queries"] = static_cast<double>(c.queries);
        state.counters["hostiles"] = static_cast<double>(c.hostilesFound);
        state.counters["paths"] = static_cast<double>(c.pathRequests);
    }
    state.counters["metres"] = c.metresWalked;
    state.counters["heap_per_character"] = w.heapPerCharacter();
    state.counters["per_character"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * w.characters(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
}  // namespace

// One frame of N wandering characters that look for the player and for hostiles every
// 0.3 s (stub brains: the framework's cost alone).
static void BM_CrowdWanderers(benchmark::State& state) {
    CrowdWorkload w(static_cast<int>(state.range(0)), CrowdWorkload::Kind::Wanderers);
    for (auto _ : state) w.Step();
    Report(state, w);
}
BENCHMARK(BM_CrowdWanderers)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame of N characters with the game's AI hunting the player (Enemy and EnemyZombie).
static void BM_CrowdHunters(benchmark::State& state) {
    CrowdWorkload w(static_cast<int>(state.range(0)), CrowdWorkload::Kind::Hunters);
    for (auto _ : state) w.Step();
    Report(state, w);
}
BENCHMARK(BM_CrowdHunters)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
