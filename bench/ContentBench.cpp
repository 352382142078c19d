#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/content/ContentFolder.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace fs = std::filesystem;

namespace {

// Stand-ins for game components with a typical mix of fields.
class BenchTint : public Component {
public:
    Color color;
    std::vector<int32_t> steps;
    void Fields(FieldVisitor& v) override {
        v.Field("color", color);
        v.Field("steps", steps);
    }
};
SNIPER_COMPONENT(BenchTint)

class BenchMover : public Component {
public:
    float speed = 0;
    int32_t lane = 0;
    Vec3 target{0, 0, 0};
    std::string label;
    Ref<GameObject> next;
    Ref<BenchTint> tint;
    void Fields(FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("lane", lane);
        v.Field("target", target);
        v.Field("label", label);
        v.Field("next", next);
        v.Field("tint", tint);
    }
};
SNIPER_COMPONENT(BenchMover)

// A folder of `scenes` scenes of `objects` objects each: ten roots with children, two
// components per object, and a reference from every object to the next one in its group.
fs::path GeneratedFolder(int scenes, int objects) {
    std::random_device seed;
    const fs::path dir = fs::temp_directory_path() / ("content-bench-" + std::to_string(seed())) / "content";
    fs::create_directories(dir / "scenes");
    const int perRoot = objects / 10;
    for (int s = 0; s < scenes; ++s) {
        std::string text = "{\"objects\": [\n";
        for (int r = 0; r < 10; ++r) {
            const std::string root = "Group" + std::to_string(r);
            text += (r ? ",\n" : "") + std::string("{\"name\": \"") + root +
                    "\", \"position\": [1, 2, 3], \"children\": [";
            for (int c = 0; c < perRoot - 1; ++c) {
                const std::string next = root + "/Item" + std::to_string((c + 1) % (perRoot - 1));
                text += (c ? ",\n" : "\n") + std::string("  {\"name\": \"Item") + std::to_string(c) +
                        "\", \"rotation\": [0, 45, 0], \"layer\": 3, \"components\": [" +
                        "{\"type\": \"BenchMover\", \"speed\": 2.5, \"lane\": 4, \"target\": [1, 0, 1], "
                        "\"label\": \"item\", \"next\": {\"object\": \"" +
                        next + "\"}}, " +
                        "{\"type\": \"BenchTint\", \"color\": \"#ff8000\", \"steps\": [1, 2, 3, 4]}]}";
            }
            text += "]}";
        }
        text += "\n]}\n";
        std::ofstream(dir / "scenes" / ("Scene" + std::to_string(s) + ".json")) << text;
    }
    return dir;
}

ContentFolder Opened(const fs::path& dir) {
    ContentFolder folder;
    std::string error;
    if (!folder.Open(dir, error)) throw std::runtime_error(error);
    return folder;
}

// Validates the project's own content folder, as `--check-content` does at start-up.
void BM_ContentCheckAllProjectFolder(benchmark::State& state) {
    for (auto _ : state) {
        ContentFolder folder = Opened(SNIPER_SOURCE_CONTENT);
        benchmark::DoNotOptimize(folder.CheckAll());
    }
}
BENCHMARK(BM_ContentCheckAllProjectFolder)->Unit(benchmark::kMillisecond);

// Validates a generated folder of 50 scenes x 100 objects (5000 objects, 10000 components).
void BM_ContentCheckAllGenerated50x100(benchmark::State& state) {
    const fs::path dir = GeneratedFolder(50, 100);
    for (auto _ : state) {
        ContentFolder folder = Opened(dir);
        auto errors = folder.CheckAll();
        if (!errors.empty()) state.SkipWithError(errors.front().c_str());
    }
    fs::remove_all(dir.parent_path());
}
BENCHMARK(BM_ContentCheckAllGenerated50x100)->Unit(benchmark::kMillisecond);

// Builds one scene of `objects` objects into a staging scene (a scene load's content part).
void BM_ContentBuildScene(benchmark::State& state) {
    const fs::path dir = GeneratedFolder(1, int(state.range(0)));
    ContentFolder folder = Opened(dir);
    Engine engine;
    engine.SetContent(&folder);
    for (auto _ : state) {
        Scene staging("Scene0", Scene::Kind::Templates);
        std::string error;
        if (!folder.BuildScene("Scene0", staging, error)) state.SkipWithError(error.c_str());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    fs::remove_all(dir.parent_path());
}
BENCHMARK(BM_ContentBuildScene)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Builds one template whose root holds `n` components and `n` children, every component
// referring to the one BenchTint at the end (by type, or by registered name): the time per
// element stays flat as n grows (reported as the O(N) fit).
void BM_ContentBuildWideTemplate(benchmark::State& state) {
    const int n = int(state.range(0));
    std::random_device seed;
    const fs::path dir = fs::temp_directory_path() / ("content-bench-" + std::to_string(seed())) / "content";
    fs::create_directories(dir / "templates");
    std::string components, children;
    for (int i = 0; i < n; ++i) {
        components +=
            i % 2 ? R"({"type": "BenchMover", "tint": {"object": "Wide"}},)"
                  : R"({"type": "BenchMover", "tint": {"object": "Wide", "component": "BenchTint"}},)";
        children += std::string(i ? "," : "") + R"({"name": "c)" + std::to_string(i) + "\"}";
    }
    components += R"({"type": "BenchTint"})";
    std::ofstream(dir / "templates" / "Wide.json") << R"({"root": {"name": "Wide", "components": [)" +
                                                          components + "], \"children\": [" + children +
                                                          "]}}";
    ContentFolder folder = Opened(dir);
    Engine engine;
    engine.SetContent(&folder);
    for (auto _ : state) {
        Scene store("Templates", Scene::Kind::Templates);
        std::string error;
        if (!folder.BuildTemplate("Wide", store, error)) state.SkipWithError(error.c_str());
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * 2 * int64_t(n));
    fs::remove_all(dir.parent_path());
}
BENCHMARK(BM_ContentBuildWideTemplate)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
