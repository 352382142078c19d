/*
 * Files colliders' boxes into ground-plane cells, so that a query looks at few of them. Each
 * collider owns a slot, and the cells and the overflow list hold slot indices. gridRange records
 * where Place filed a collider and must stay untouched until Unplace has used it to take the
 * entries out again. Until Rebuild lays out cells, everything goes to overflow.
 */
#include "platform/physics/RayGrid.h"

#include <algorithm>
#include <cmath>

namespace {
// Cells per side at most; a level larger than this gets larger cells.
constexpr int kMaxCellsPerSide = 512;
constexpr float kMinCellSize = 4.0f;
}  // namespace

// A box must lie wholly on the grid, or the empty default range sends it to overflow. With origin
// -16 and cells of 4, x from -3 to 5 gives 3.25 and 5.25, so cells 3 to 5.
RayGrid::Range RayGrid::RangeOf(const Bounds& b) const {
    Range r;
    if (width_ == 0) return r;
    const float x0 = (b.min.x - originX_) / cellSize_, z0 = (b.min.z - originZ_) / cellSize_;
    const float x1 = (b.max.x - originX_) / cellSize_, z1 = (b.max.z - originZ_) / cellSize_;
    // Off the grid (or not a number): overflow. On it, truncation is the floor.
    if (!(x0 >= 0 && z0 >= 0 && x1 < width_ && z1 < depth_)) return r;
    return Range{static_cast<int>(x0), static_cast<int>(z0), static_cast<int>(x1), static_cast<int>(z1)};
}

// For x 3 to 4 and z 5 to 6, cell (4, 6) has place 1 * 2 + 1 = 3.
int RayGrid::PlaceOf(const std::array<int, 4>& range, int x, int z) {
    const int width = range[2] - range[0] + 1;
    if (width * (range[3] - range[1] + 1) > kKnownPlaces) return -1;
    return (z - range[1]) * width + (x - range[0]);
}

void RayGrid::Place(Collider& c) {
    const uint32_t slot = static_cast<uint32_t>(c.gridSlot);
    const Range r = RangeOf(slots_[slot].box);
    c.gridRange = {r.x0, r.z0, r.x1, r.z1};
    if (r.x1 < r.x0) {
        overflow_.push_back(slot);
        return;
    }
    for (int z = r.z0; z <= r.z1; ++z)
        for (int x = r.x0; x <= r.x1; ++x) {
            std::vector<uint32_t>& list = CellAt(x, z);
            // Read before the push, the list's size is the index the slot is about to get.
            if (const int k = PlaceOf(c.gridRange, x, z); k >= 0)
                slots_[slot].places[k] = static_cast<uint32_t>(list.size());
            list.push_back(slot);
        }
}

// Goes by the stored gridRange, not the slot's box, which Update has already overwritten by now.
void RayGrid::Unplace(Collider& c) {
    const uint32_t slot = static_cast<uint32_t>(c.gridSlot);
    const auto& r = c.gridRange;
    if (r[2] < r[0]) {
        auto at = std::find(overflow_.begin(), overflow_.end(), slot);
        *at = overflow_.back();
        overflow_.pop_back();
        return;
    }
    for (int z = r[1]; z <= r[3]; ++z)
        for (int x = r[0]; x <= r[2]; ++x) {
            std::vector<uint32_t>& list = CellAt(x, z);
            const int k = PlaceOf(r, x, z);
            const size_t at =
                k >= 0 ? slots_[slot].places[k]
                       : static_cast<size_t>(std::find(list.begin(), list.end(), slot) - list.begin());
            // The last entry takes its place, and learns where it now is.
            const uint32_t moved = list.back();
            list[at] = moved;
            list.pop_back();
            if (moved == slot) continue;
            if (const int m = PlaceOf(slots_[moved].collider->gridRange, x, z); m >= 0)
                slots_[moved].places[m] = static_cast<uint32_t>(at);
        }
}

void RayGrid::Insert(Collider& c, const Bounds& box) {
    if (freeSlots_.empty()) {
        c.gridSlot = static_cast<int>(slots_.size());
        slots_.emplace_back();
    } else {
        c.gridSlot = static_cast<int>(freeSlots_.back());
        freeSlots_.pop_back();
    }
    // A stamp of 0 marks the slot as not met yet, since walks skip that value.
    slots_[c.gridSlot] = Slot{box, &c, 0, c.isStatic()};
    Place(c);
    ++count_;
}

void RayGrid::Remove(Collider& c) {
    // Must run while gridSlot still names the slot; after it no list holds the index, so the slot
    // can be reused.
    Unplace(c);
    slots_[c.gridSlot].collider = nullptr;
    freeSlots_.push_back(static_cast<uint32_t>(c.gridSlot));
    c.gridSlot = -1;
    --count_;
}

void RayGrid::Update(Collider& c, const Bounds& box) {
    slots_[c.gridSlot].box = box;
    const Range r = RangeOf(box);
    const auto& old = c.gridRange;
    // A collider that stays off the grid matches too, both ranges being the empty default.
    if (r.x0 != old[0] || r.z0 != old[1] || r.x1 != old[2] || r.z1 != old[3]) {
        Unplace(c);
        Place(c);
    }
}

// With 100 colliders 33 in overflow are enough; with 400 it takes 51 (408 > 400).
bool RayGrid::NeedsRebuild() const { return overflow_.size() > 32 && overflow_.size() * 8 > count_; }

void RayGrid::Rebuild(const std::vector<Collider*>& all) {
    cells_.clear();
    overflow_.clear();
    slots_.clear();
    freeSlots_.clear();
    width_ = depth_ = 0;
    count_ = 0;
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
    // Sides up to 2048, margins included, keep cells of 4; a side of 4096 gets cells of 8.
    cellSize_ = std::max(kMinCellSize, std::max(sizeX, sizeZ) / kMaxCellsPerSide);
    originX_ = extent.min.x - margin;
    originZ_ = extent.min.z - margin;
    width_ = std::max(1, static_cast<int>(std::ceil(sizeX / cellSize_)));
    depth_ = std::max(1, static_cast<int>(std::ceil(sizeZ / cellSize_)));
    cells_.resize(static_cast<size_t>(width_) * depth_);
    // Insert overwrites the gridSlot and gridRange left from the old layout, so `all` must include
    // every collider that holds a slot.
    for (Collider* c : all) Insert(*c, c->bounds());
}
