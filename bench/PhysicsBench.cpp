/*
 * Times rays against a town of 2,000 static boxes, once collecting every hit and once finding only
 * the nearest. Each benchmark creates an Engine first, fills it through BuildTown and casts one
 * untimed ray, so that setting up the physics world stays out of the measured loop.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/math/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace {
// A town of 2,000 boxes (buildings, crates, walls) on a 200 x 200 m square.
void BuildTown(int boxes) {
    Random::Seed(7);
    for (int i = 0; i < boxes; ++i) {
        GameObject* go = GameObject::Create("Box");
        const Vec3 size(Random::Range(0.5f, 6.0f), Random::Range(0.5f, 10.0f), Random::Range(0.5f, 6.0f));
        // Half the height as y puts the base on the ground: a box 10 m tall is centred at 5.
        go->transform().SetPosition(
            {Random::Range(-100.0f, 100.0f), size.y * 0.5f, Random::Range(-100.0f, 100.0f)});
        go->transform().SetRotation(Math::Euler(0, Random::Range(0.0f, 90.0f), 0));
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetStatic(true);
    }
}
}  // namespace

// A sight ray (eye height, 60 m, any heading) collecting every hit.
static void BM_RaycastAllTown2000Boxes(benchmark::State& state) {
    Engine engine;
    BuildTown(2000);
    std::vector<Ray> rays;
    // These draws continue the sequence seeded in BuildTown, so the rays repeat between runs too.
    // The count must match the mask in the timed loop: & 255 takes index 256 back to ray 0.
    for (int i = 0; i < 256; ++i) {
        const float yaw = Random::Range(0.0f, 360.0f);
        rays.push_back({Vec3(Random::Range(-90.0f, 90.0f), 1.6f, Random::Range(-90.0f, 90.0f)),
                        Math::Euler(0, yaw, 0) * Vec3(0, 0, 1)});
    }
    std::vector<RaycastHit> hits;
    Physics::RaycastAll(rays[0].origin, rays[0].direction, hits, 60);  // builds the world
    size_t i = 0, total = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & 255];
        total += Physics::RaycastAll(r.origin, r.direction, hits, 60);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hitsPerRay"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastAllTown2000Boxes);

// The nearest-hit ray on the same town, for comparison.
static void BM_RaycastTown2000Boxes(benchmark::State& state) {
    Engine engine;
    BuildTown(2000);
    RaycastHit hit;
    Physics::Raycast({0, 1.6f, 0}, {0, 0, 1}, hit, 60);
    float yaw = 0;
    for (auto _ : state) {
        // A turn takes about 49 steps and the next one is offset: step 50 is at 365 degrees, the
        // same as 5, so successive turns use different headings.
        yaw += 7.3f;
        benchmark::DoNotOptimize(
            Physics::Raycast({0, 1.6f, 0}, Math::Euler(0, yaw, 0) * Vec3(0, 0, 1), hit, 60));
    }
}
BENCHMARK(BM_RaycastTown2000Boxes);
