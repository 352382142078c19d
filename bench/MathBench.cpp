#include <benchmark/benchmark.h>

#include "platform/math/Math.h"

// Per-object cost of building a transform from Euler angles and moving a point through it.
static void BM_EulerTransformPoint(benchmark::State& state) {
    Vec3 angles(10, 20, 30);
    Vec3 point(1, 2, 3);
    for (auto _ : state) {
        angles.y += 0.1f;
        const Mat4 m = Math::TRS(Vec3(1, 0, 0), Math::Euler(angles), Vec3(1));
        point = Math::TransformPoint(m, point) * 0.5f;
        benchmark::DoNotOptimize(point);
    }
}
BENCHMARK(BM_EulerTransformPoint);
