#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/math/MathTypes.h"

// The registry's characters bucketed by square ground cells (XZ), so a nearest-character
// search visits only the cells near the asker, nearest rings first. Laid out anew from
// the characters' positions when the registry asks (once a frame); positions are those
// of that moment.
class NpcGrid {
public:
    struct Item {
        Vec3 position;
        uint32_t index;  // in the registry's list
    };

    // Buckets `positions` (indexed as the registry's list).
    void Build(const std::vector<Vec3>& positions);

    // Calls visit(item, best) for the characters of every cell that may hold one nearer
    // to `at` than `best`; visit returns the new best distance. Cells are met nearest ring
    // first, and a cell wholly beyond the best distance so far is skipped.
    template <class Visit>
    void VisitNear(Vec3 at, float best, Visit&& visit) const;

private:
    int CellX(float x) const;
    int CellZ(float z) const;
    // Least ground distance from `at` to cell (x, z).
    float CellDistance(Vec3 at, int x, int z) const;
    // A distance widened past the rounding of cell edges, so that skipping a cell on it
    // never skips a character at that distance.
    static float Loose(float d) { return d * (1 + 1e-5f) + 1e-3f; }
    template <class Visit>
    float VisitCell(int x, int z, Vec3 at, float best, Visit& visit) const;

    float cellSize_ = 8;
    float originX_ = 0, originZ_ = 0;
    int width_ = 0, depth_ = 0;
    std::vector<uint32_t> cellStart_;  // per cell, into items_; one past the last at the end
    std::vector<Item> items_;
    std::vector<uint32_t> cellOf_;  // scratch: each position's cell
};

template <class Visit>
float NpcGrid::VisitCell(int x, int z, Vec3 at, float best, Visit& visit) const {
    if (CellDistance(at, x, z) > Loose(best)) return best;
    const size_t cell = static_cast<size_t>(z) * width_ + x;
    for (uint32_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) best = visit(items_[i], best);
    return best;
}

template <class Visit>
void NpcGrid::VisitNear(Vec3 at, float best, Visit&& visit) const {
    if (items_.empty()) return;
    const int cx = CellX(at.x), cz = CellZ(at.z);
    const int rings = std::max({cx, cz, width_ - 1 - cx, depth_ - 1 - cz});
    for (int r = 0; r <= rings; ++r) {
        // Every cell of ring r is at least (r - 1) cells away on the ground.
        if ((r - 1) * cellSize_ > Loose(best)) return;
        const int x0 = cx - r, x1 = cx + r, z0 = cz - r, z1 = cz + r;
        for (int x = std::max(x0, 0); x <= std::min(x1, width_ - 1); ++x) {
            if (z0 >= 0) best = VisitCell(x, z0, at, best, visit);
            if (r > 0 && z1 < depth_) best = VisitCell(x, z1, at, best, visit);
        }
        for (int z = std::max(z0 + 1, 0); z <= std::min(z1 - 1, depth_ - 1); ++z) {
            if (x0 >= 0) best = VisitCell(x0, z, at, best, visit);
            if (r > 0 && x1 < width_) best = VisitCell(x1, z, at, best, visit);
        }
    }
}
