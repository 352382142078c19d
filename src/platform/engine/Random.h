#pragma once
#include <cstdint>

// The current engine's seedable random source: a new engine starts from the same fixed
// seed. The app seeds its engine from --seed, or from the clock.
class Random {
public:
    static void Seed(uint32_t seed);
    // Uniform in [0, 1].
    static float Value();
    // Uniform in [min, max] for floats.
    static float Range(float min, float max);
    // Uniform in [min, max) for integers; returns min when max <= min.
    static int Range(int min, int max);
};
