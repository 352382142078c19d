#include "platform/physics/RayGrid.h"

#include <algorithm>
#include <cmath>

namespace {
// Cells per side at most; a level larger than this gets larger cells.
constexpr int kMaxCellsPerSide = 512;
constexpr float kMinCellSize = 4.0f;
}  // namespace

RayGrid::Range RayGrid::RangeOf(const Bounds& b) const {
    Range r;
    if (width_ == 0) return r;
    const int x0 = static_cast<int>(std::floor((b.min.x - originX_) / cellSize_));
    const int z0 = static_cast<int>(std::floor((b.min.z - originZ_) / cellSize_));
    const int x1 = static_cast<int>(std::floor((b.max.x - originX_) / cellSize_));
    const int z1 = static_cast<int>(std::floor((b.max.z - originZ_) / cellSize_));
    if (x0 < 0 || z0 < 0 || x1 >= width_ || z1 >= depth_) return r;  // overflow
    return Range{x0, z0, x1, z1};
}

void RayGrid::Place(Collider& c, const Bounds& box) {
    const Range r = RangeOf(box);
    c.gridRange = {r.x0, r.z0, r.x1, r.z1};
    if (r.x1 < r.x0) {
        overflow_.push_back({box, &c});
        return;
    }
    for (int z = r.z0; z <= r.z1; ++z)
        for (int x = r.x0; x <= r.x1; ++x) CellAt(x, z).push_back({box, &c});
}

void RayGrid::Unplace(Collider& c) {
    auto drop = [&](std::vector<Entry>& list) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].collider == &c) {
                list[i] = list.back();
                list.pop_back();
                return;
            }
    };
    const auto& r = c.gridRange;
    if (r[2] < r[0]) {
        drop(overflow_);
        return;
    }
    for (int z = r[1]; z <= r[3]; ++z)
        for (int x = r[0]; x <= r[2]; ++x) drop(CellAt(x, z));
}

void RayGrid::Insert(Collider& c, const Bounds& box) {
    Place(c, box);
    ++count_;
}

void RayGrid::Remove(Collider& c) {
    Unplace(c);
    --count_;
}

void RayGrid::Update(Collider& c, const Bounds& box) {
    const Range r = RangeOf(box);
    const auto& old = c.gridRange;
    if (r.x0 != old[0] || r.z0 != old[1] || r.x1 != old[2] || r.z1 != old[3]) {
        Unplace(c);
        Place(c, box);
        return;
    }
    // Same cells: refresh the stored boxes in place.
    auto refresh = [&](std::vector<Entry>& list) {
        for (Entry& e : list)
            if (e.collider == &c) {
                e.box = box;
                return;
            }
    };
    if (r.x1 < r.x0) {
        refresh(overflow_);
        return;
    }
    for (int z = r.z0; z <= r.z1; ++z)
        for (int x = r.x0; x <= r.x1; ++x) refresh(CellAt(x, z));
}

bool RayGrid::NeedsRebuild() const { return overflow_.size() > 32 && overflow_.size() * 8 > count_; }

void RayGrid::Rebuild(const std::vector<Collider*>& all) {
    cells_.clear();
    overflow_.clear();
    width_ = depth_ = 0;
    count_ = all.size();
    if (all.empty()) return;
    Bounds extent = all.front()->bounds();
    for (const Collider* c : all) {
        const Bounds b = c->bounds();
        extent.min = glm::min(extent.min, b.min);
        extent.max = glm::max(extent.max, b.max);
    }
    // Room around the level for characters that wander past its edge.
    const float margin = 16.0f;
    const float sizeX = extent.max.x - extent.min.x + 2 * margin;
    const float sizeZ = extent.max.z - extent.min.z + 2 * margin;
    cellSize_ = std::max(kMinCellSize, std::max(sizeX, sizeZ) / kMaxCellsPerSide);
    originX_ = extent.min.x - margin;
    originZ_ = extent.min.z - margin;
    width_ = std::max(1, static_cast<int>(std::ceil(sizeX / cellSize_)));
    depth_ = std::max(1, static_cast<int>(std::ceil(sizeZ / cellSize_)));
    cells_.resize(static_cast<size_t>(width_) * depth_);
    for (Collider* c : all) Place(*c, c->bounds());
}
