#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/SavedJson.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKeyCount = 200;

void Fill(PreferenceStore& store) {
    for (int i = 0; i < kKeyCount; ++i) {
        if (i % 2 == 0) {
            store.SetInt("Level" + std::to_string(i), i);
        } else {
            store.SetString("Text" + std::to_string(i), "value of entry " + std::to_string(i));
        }
    }
}

fs::path FreshDir() {
    std::random_device seed;
    return fs::temp_directory_path() / ("prefs-bench-" + std::to_string(seed()) + std::to_string(seed()));
}

// End-of-frame cost on a frame that changed one value: full rewrite with both fsyncs.
void BM_PrefsFlushDirty200Keys(benchmark::State& state) {
    const fs::path dir = FreshDir();
    PreferenceStore store = PreferenceStore::Open(dir);
    Fill(store);
    int32_t cash = 0;
    for (auto _ : state) {
        store.SetInt("TotalCash", ++cash);
        benchmark::DoNotOptimize(store.Flush());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefsFlushDirty200Keys)->Unit(benchmark::kMicrosecond);

// End-of-frame cost on an ordinary frame that changed nothing.
void BM_PrefsFlushClean200Keys(benchmark::State& state) {
    const fs::path dir = FreshDir();
    PreferenceStore store = PreferenceStore::Open(dir);
    Fill(store);
    store.Flush();
    for (auto _ : state) benchmark::DoNotOptimize(store.Flush());
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefsFlushClean200Keys);

void BM_PrefsGetInt200Keys(benchmark::State& state) {
    PreferenceStore store;
    Fill(store);
    const std::string key = "Level100";
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(key));
}
BENCHMARK(BM_PrefsGetInt200Keys);

// A saved campaign text of n missions, read the way the game reads saves: linear in its
// length (the depth cap must not cost a rescan per element).
void BM_SavedJsonCampaignText(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::string text = "{\"Maps\":[{\"unlock\":\"true\",\"MissionGroups\":[{\"Missions\":[";
    for (int i = 0; i < n; ++i)
        text += std::string(i ? "," : "") +
                "{\"unlock\":\"true\",\"selected\":\"false\",\"Completed\":\"false\"}";
    text += "]}]}]}";
    for (auto _ : state) benchmark::DoNotOptimize(SavedJson::Parse(text, 16));
    state.SetComplexityN(n);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_SavedJsonCampaignText)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A save grown out of shape: kind 0 holds a million small entries (16.8 MB), kind 1 one
// 50 MB text.
std::string BigSave(int64_t kind) {
    std::string text = R"({"ints": {"TotalCash": 1234)";
    if (kind == 0)
        for (int i = 0; i < 1'000'000; ++i) text += ",\n    \"k" + std::to_string(i) + "\": 1";
    text += R"(}, "strings": {"Notes": ")" + std::string(kind == 1 ? 50u << 20 : 0, 'n') + "\"}}";
    return text;
}

// The start on such a file (read, parse, keeping aside what is spoilt) and the first
// save after one change.
void BM_PrefsBigFileOpenThenSave(benchmark::State& state) {
    const fs::path dir = FreshDir();
    fs::create_directories(dir);
    const std::string text = BigSave(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        fs::create_directories(dir);
        { std::ofstream(dir / "prefs.json") << text; }
        state.ResumeTiming();
        PreferenceStore store = PreferenceStore::Open(dir);
        store.SetInt("TotalCash", 1235);
        benchmark::DoNotOptimize(store.Flush());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefsBigFileOpenThenSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every later save, on the store the big file left: the stall a player feels at each.
void BM_PrefsSaveAfterBigFile(benchmark::State& state) {
    const fs::path dir = FreshDir();
    fs::create_directories(dir);
    const std::string text = BigSave(state.range(0));
    { std::ofstream(dir / "prefs.json") << text; }
    PreferenceStore store = PreferenceStore::Open(dir);
    int32_t cash = 0;
    for (auto _ : state) {
        store.SetInt("TotalCash", ++cash);
        benchmark::DoNotOptimize(store.Flush());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefsSaveAfterBigFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
