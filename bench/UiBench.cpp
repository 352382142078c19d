/*
 * Loads the GamePlay scene, steps it once, gathers the named HUD canvases and then times only the
 * fitting of those canvases, at 100 and 150 percent scale.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/content/ContentFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PanelFit.h"
#include "platform/ui/RectLayout.h"

namespace {

// One frame's fit of the shipped mission's HUD (its five canvases, as the renderer fits
// them before every frame) at a UI scale in percent.
void PanelFitPerFrame(benchmark::State& state) {
    // Declared before the engine, which is given its address, so that it is destroyed after it.
    ContentFolder content;
    std::string error;
    if (!content.Open(SNIPER_SOURCE_CONTENT, error)) Log::Warning(error);
    Engine engine;
    engine.SetContent(&content);
    engine.LoadScene("GamePlay");
    engine.Step(Time::kFixedStep);
    std::vector<Canvas*> canvases;
    for (const char* name : {"ScopeCanvas", "CombatHud", "WinControls", "Tutorial", "WinObjective"})
        engine.ForEachObject(
            [&](GameObject& go) {
                // Only a root object with the name counts; returning false ends the search at the
                // first match.
                if (go.name != name || go.transform().parent()) return true;
                canvases.push_back(go.GetComponent<Canvas>());
                return false;
            },
            true);
    const float scale = static_cast<float>(state.range(0)) / 100;
    // One PanelFit serves all iterations, as does the canvas list, so building them is not timed.
    PanelFit fit;
    for (auto _ : state) {
        fit.Fit(canvases, RectLayout::CanvasSize({1280, 720}), scale);
        benchmark::ClobberMemory();
    }
    // Shows in the report how many canvases were found, since a missing name is passed over
    // silently.
    state.counters["canvases"] = static_cast<double>(canvases.size());
}
BENCHMARK(PanelFitPerFrame)->Arg(100)->Arg(150);

}  // namespace
