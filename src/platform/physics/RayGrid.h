#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/physics/Collider.h"

// A uniform grid of square cells over the ground plane (XZ) holding colliders' world
// boxes, for rays through many colliders: a ray walks only the cells under it. The grid
// covers the colliders' extent when it was last laid out; colliders outside it sit in an
// overflow list that every ray checks, and the world lays the grid out again when that
// list grows.
class RayGrid {
public:
    void Insert(Collider& c, const Bounds& box);
    void Remove(Collider& c);
    // A collider that stays in the same cells only has its box rewritten.
    void Update(Collider& c, const Bounds& box);
    // Lays the grid out again over `all` (their current boxes).
    void Rebuild(const std::vector<Collider*>& all);
    bool NeedsRebuild() const;

    // Calls visit(Collider&) once for each collider whose box the ray (unit `dir`, from
    // `origin`, up to maxT metres) crosses, walking the cells under the ray nearest first.
    // visit(collider, limit) tests the collider's shape up to `limit` metres and returns
    // how far along the ray hits are still wanted (maxT for every hit, the nearest hit so
    // far for a nearest-hit cast): boxes the ray enters beyond that are passed over, and
    // the walk ends before a cell the ray enters beyond it. A collider's hit lies in one
    // of its cells, so a collider not met by then can only be hit farther away.
    // `which` narrows the walk to level geometry (static colliders) or to the rest. A
    // visit that returns a negative distance ends the walk at once.
    enum class Which { All, Static, Moving };
    template <class Visit>
    void Cast(Vec3 origin, Vec3 dir, float maxT, Visit&& visit, Which which = Which::All);

    // Calls visit(Collider&) once for each collider whose box overlaps `box`.
    template <class Visit>
    void Overlap(const Bounds& box, Visit&& visit);

private:
    // One collider's box; the cells list slot indices, so a box is stored once.
    // A box over at most this many cells knows its place in each cell's list, so a crowded
    // cell lets a moving collider go at once rather than after a search.
    static constexpr int kKnownPlaces = 4;
    struct Slot {
        Bounds box;
        Collider* collider = nullptr;
        uint32_t rayStamp = 0;               // the last ray that met it
        bool fixed = false;                  // static when it joined
        uint32_t places[kKnownPlaces] = {};  // index in each cell's list, cells row by row
    };
    struct Range {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // inclusive; empty when x1 < x0 (overflow)
    };
    Range RangeOf(const Bounds& b) const;
    std::vector<uint32_t>& CellAt(int x, int z) { return cells_[static_cast<size_t>(z) * width_ + x]; }
    void Place(Collider& c);
    void Unplace(Collider& c);
    // Which of its cells (x, z) is, row by row in its range; -1 past kKnownPlaces.
    static int PlaceOf(const std::array<int, 4>& range, int x, int z);
    // Slab test; a ray lying exactly in a box's face plane may go either way.
    static bool RayHitsBox(const Bounds& b, Vec3 o, Vec3 invDir, float maxT) {
        float t0 = 0, t1 = maxT;
        for (int a = 0; a < 3; ++a) {
            const float ta = (b.min[a] - o[a]) * invDir[a], tb = (b.max[a] - o[a]) * invDir[a];
            t0 = std::max(t0, std::min(ta, tb));
            t1 = std::min(t1, std::max(ta, tb));
        }
        return t0 <= t1;
    }
    Collider* Admit(uint32_t slot, Vec3 o, Vec3 invDir, float maxT, Which which) {
        Slot& s = slots_[slot];
        if (which != Which::All && s.fixed != (which == Which::Static)) return nullptr;
        if (!RayHitsBox(s.box, o, invDir, maxT) || s.rayStamp == stamp_) return nullptr;
        s.rayStamp = stamp_;  // a box over several cells is met once
        return s.collider;
    }
    // A distance widened past the rounding of cell edges and hit distances, so that ending
    // the walk on it never leaves out a hit at that distance.
    static float Loose(float t) { return t * (1 + 1e-5f) + 1e-4f; }

    float cellSize_ = 4.0f;
    float originX_ = 0, originZ_ = 0;
    int width_ = 0, depth_ = 0;
    std::vector<std::vector<uint32_t>> cells_;
    std::vector<uint32_t> overflow_;
    std::vector<Slot> slots_;  // Collider::gridSlot indexes it
    std::vector<uint32_t> freeSlots_;
    uint32_t stamp_ = 0;
    size_t count_ = 0;
};

template <class Visit>
void RayGrid::Overlap(const Bounds& box, Visit&& visit) {
    if (++stamp_ == 0) ++stamp_;
    auto take = [&](uint32_t slot) {
        Slot& s = slots_[slot];
        if (s.rayStamp == stamp_) return;
        s.rayStamp = stamp_;
        if (glm::all(glm::lessThanEqual(s.box.min, box.max)) &&
            glm::all(glm::lessThanEqual(box.min, s.box.max)))
            visit(*s.collider);
    };
    for (const uint32_t slot : overflow_) take(slot);
    if (width_ == 0) return;
    const auto cell = [&](float v, float origin, int cells) {
        return std::clamp(static_cast<int>(std::floor((v - origin) / cellSize_)), 0, cells - 1);
    };
    const int x0 = cell(box.min.x, originX_, width_), x1 = cell(box.max.x, originX_, width_);
    const int z0 = cell(box.min.z, originZ_, depth_), z1 = cell(box.max.z, originZ_, depth_);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            for (const uint32_t slot : CellAt(x, z)) take(slot);
}

template <class Visit>
void RayGrid::Cast(Vec3 o, Vec3 dir, float maxT, Visit&& visit, Which which) {
    if (++stamp_ == 0) ++stamp_;
    const Vec3 invDir(dir.x != 0 ? 1 / dir.x : INFINITY, dir.y != 0 ? 1 / dir.y : INFINITY,
                      dir.z != 0 ? 1 / dir.z : INFINITY);
    float limit = maxT;  // hits wanted up to here
    // False once a visit has ended the walk.
    auto take = [&](uint32_t slot) {
        if (Collider* c = Admit(slot, o, invDir, limit, which)) {
            const float wanted = visit(*c, limit);
            if (wanted < 0) return false;
            limit = std::min(maxT, Loose(wanted));
        }
        return true;
    };
    for (const uint32_t slot : overflow_)
        if (!take(slot)) return;
    if (width_ == 0) return;
    // Clip the ray to the grid's rectangle, then step cell by cell (2D DDA).
    float t0 = 0, t1 = maxT;
    const float lo[2] = {originX_, originZ_};
    const float hi[2] = {originX_ + width_ * cellSize_, originZ_ + depth_ * cellSize_};
    const float p[2] = {o.x, o.z}, inv[2] = {invDir.x, invDir.z}, d[2] = {dir.x, dir.z};
    for (int a = 0; a < 2; ++a) {
        if (d[a] == 0) {
            if (p[a] < lo[a] || p[a] >= hi[a]) return;
            continue;
        }
        float ta = (lo[a] - p[a]) * inv[a], tb = (hi[a] - p[a]) * inv[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return;
    }
    if (t0 > limit) return;
    const float sx = o.x + dir.x * t0, sz = o.z + dir.z * t0;
    int cx = std::clamp(static_cast<int>((sx - originX_) / cellSize_), 0, width_ - 1);
    int cz = std::clamp(static_cast<int>((sz - originZ_) / cellSize_), 0, depth_ - 1);
    const int stepX = dir.x > 0 ? 1 : -1, stepZ = dir.z > 0 ? 1 : -1;
    const float nextX = originX_ + (cx + (stepX > 0 ? 1 : 0)) * cellSize_;
    const float nextZ = originZ_ + (cz + (stepZ > 0 ? 1 : 0)) * cellSize_;
    float tMaxX = dir.x != 0 ? (nextX - o.x) * invDir.x : INFINITY;
    float tMaxZ = dir.z != 0 ? (nextZ - o.z) * invDir.z : INFINITY;
    const float tDeltaX = dir.x != 0 ? cellSize_ * std::abs(invDir.x) : INFINITY;
    const float tDeltaZ = dir.z != 0 ? cellSize_ * std::abs(invDir.z) : INFINITY;
    for (;;) {
        for (const uint32_t slot : CellAt(cx, cz))
            if (!take(slot)) return;
        if (std::min(tMaxX, tMaxZ) > limit) break;
        if (tMaxX < tMaxZ) {
            if (tMaxX > t1) break;
            cx += stepX;
            tMaxX += tDeltaX;
            if (cx < 0 || cx >= width_) break;
        } else {
            if (tMaxZ > t1) break;
            cz += stepZ;
            tMaxZ += tDeltaZ;
            if (cz < 0 || cz >= depth_) break;
        }
    }
}
