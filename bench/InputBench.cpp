#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace {
// A frame's worth of reads: 16 buttons and 16 axes known to the table, read by name.
void BM_InputReadsPerFrame(benchmark::State& state) {
    Engine engine;  // holds the input layer's state
    std::string names[16];
    for (int i = 0; i < 16; ++i) {
        names[i] = "Control " + std::to_string(i);
        Input::SetButton(names[i], i % 2 == 0);
        Input::SetAxis(names[i], static_cast<float>(i));
    }
    for (auto _ : state) {
        float sum = 0;
        for (const std::string& n : names) sum += Input::GetButtonDown(n) + Input::GetAxis(n);
        benchmark::DoNotOptimize(sum);
        Input::EndFrame();
    }
}
BENCHMARK(BM_InputReadsPerFrame);
}  // namespace
