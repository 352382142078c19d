/*
 * Draws random numbers from one generator held as a service of the current engine, so all draws
 * share one sequence, which Seed restarts.
 */
#include "platform/engine/Random.h"

#include <random>

#include "platform/engine/Engine.h"

namespace {
struct RandomSource final : EngineService {
    std::mt19937 gen{5489u};
};

std::mt19937& Generator() { return Engine::Get().Service<RandomSource>().gen; }
}  // namespace

void Random::Seed(uint32_t seed) { Generator().seed(seed); }

float Random::Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Generator()); }

float Random::Range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(Generator());
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, hence max - 1: Range(0, 3) yields 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}
