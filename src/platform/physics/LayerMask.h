#pragma once
#include <cstdint>
#include <initializer_list>

// Bit i of a layer mask stands for layer i (0..31).
struct LayerMask {
    static constexpr uint32_t kAll = 0xFFFFFFFFu;
    static constexpr uint32_t kNone = 0;
    // Mask of the given layers; layers outside 0..31 are ignored.
    static constexpr uint32_t GetMask(std::initializer_list<int> layers) {
        uint32_t m = 0;
        for (int l : layers)
            if (l >= 0 && l < 32) m |= 1u << l;
        return m;
    }
    static bool Contains(uint32_t mask, int layer) {
        return layer >= 0 && layer < 32 && (mask >> layer & 1u);
    }
};
