/*
 * Sorts points into square ground cells held in one flat array, so that a search reads a cell as
 * one unbroken run. Build measures the bounds, picks a cell size, then counts and places the
 * points, replacing whatever an earlier call left. CellX and CellZ clamp to the grid, so a search
 * from outside starts at the border cell. CellDistance gives the lower bound on which VisitCell
 * skips a cell.
 */
#include "platform/fps/NpcGrid.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kMinCellSize = 8;  // metres: a 30 m search meets a few rings
// Cells grow to keep to this on a wide map: a span of 5120 m gives 20 m cells, and the point on
// the far edge adds one more.
constexpr int kMaxCellsPerSide = 256;
}  // namespace

int NpcGrid::CellX(float x) const {
    // Capped at 1e9 before the cast, as converting a float too large for int is undefined.
    const float c = std::floor((x - originX_) / cellSize_);
    return c >= 0 ? std::min(static_cast<int>(std::min(c, 1e9f)), width_ - 1) : 0;  // NaN lands in 0
}

int NpcGrid::CellZ(float z) const {
    const float c = std::floor((z - originZ_) / cellSize_);
    return c >= 0 ? std::min(static_cast<int>(std::min(c, 1e9f)), depth_ - 1) : 0;
}

float NpcGrid::CellDistance(Vec3 at, int x, int z) const {
    const float minX = originX_ + x * cellSize_, minZ = originZ_ + z * cellSize_;
    // Zero between the two edges, otherwise the gap to the nearer one: for a cell from 8 to 16, 20
    // gives 4 and 10 gives 0.
    const float dx = std::max({minX - at.x, 0.0f, at.x - (minX + cellSize_)});
    const float dz = std::max({minZ - at.z, 0.0f, at.z - (minZ + cellSize_)});
    return std::sqrt(dx * dx + dz * dz);
}

void NpcGrid::Build(const std::vector<Vec3>& positions) {
    items_.clear();
    width_ = depth_ = 0;
    if (positions.empty()) return;
    float minX = INFINITY, minZ = INFINITY, maxX = -INFINITY, maxZ = -INFINITY;
    for (const Vec3& p : positions) {
        // Left out of the bounds only: the point still gets a cell below, so items_ holds one item
        // per position.
        if (!std::isfinite(p.x) || !std::isfinite(p.z)) continue;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    if (minX > maxX) minX = maxX = minZ = maxZ = 0;
    cellSize_ = std::max(kMinCellSize, std::max(maxX - minX, maxZ - minZ) / kMaxCellsPerSide);
    originX_ = minX;
    originZ_ = minZ;
    width_ = static_cast<int>((maxX - minX) / cellSize_) + 1;
    depth_ = static_cast<int>((maxZ - minZ) / cellSize_) + 1;
    // Counting sort by cell: count, sum to each cell's end, then place back to front
    // (so each cell keeps list order).
    const size_t cells = static_cast<size_t>(width_) * depth_;
    cellStart_.assign(cells + 1, 0);
    cellOf_.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        cellOf_[i] = static_cast<uint32_t>(CellZ(positions[i].z) * width_ + CellX(positions[i].x));
        ++cellStart_[cellOf_[i]];
    }
    // Counts 2, 0, 1 become ends 2, 2, 3; placing the items then lowers them to the starts 0, 2,
    // 2.
    for (size_t c = 1; c < cells; ++c) cellStart_[c] += cellStart_[c - 1];
    cellStart_[cells] = static_cast<uint32_t>(positions.size());
    items_.resize(positions.size());
    for (size_t i = positions.size(); i-- > 0;)
        items_[--cellStart_[cellOf_[i]]] = Item{positions[i], static_cast<uint32_t>(i)};
}
