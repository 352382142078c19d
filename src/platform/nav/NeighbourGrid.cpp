#include "platform/nav/NeighbourGrid.h"

#include <algorithm>

void NeighbourGrid::Begin(int agents, int boxes) {
    // A bucket per box or more, a power of two: short chains, a cheap mask, and a fill
    // and prefix sum that stay small.
    uint32_t buckets = 16;
    while (buckets < static_cast<uint32_t>(boxes)) buckets *= 2;
    mask_ = buckets - 1;
    starts_.assign(buckets + 1, 0);
    added_.clear();
    if (taken_.size() < static_cast<size_t>(agents)) taken_.resize(agents, 0);
}

void NeighbourGrid::Add(uint16_t agent, float minX, float minZ, float maxX, float maxZ) {
    const int x0 = CellOf(minX), z0 = CellOf(minZ), x1 = CellOf(maxX), z1 = CellOf(maxZ);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            added_.push_back({static_cast<int16_t>(x), static_cast<int16_t>(z), agent});
            ++starts_[BucketOf(x, z) + 1];
        }
}

void NeighbourGrid::End() {
    for (size_t b = 1; b < starts_.size(); ++b) starts_[b] += starts_[b - 1];
    sorted_.resize(added_.size());
    // Each bucket's start is bumped as it fills, ending at the next one's: shifted back after.
    for (const Entry& e : added_) sorted_[starts_[BucketOf(e.x, e.z)]++] = e;
    for (size_t b = starts_.size() - 1; b > 0; --b) starts_[b] = starts_[b - 1];
    starts_[0] = 0;
}

int NeighbourGrid::Query(float minX, float minZ, float maxX, float maxZ, uint16_t* out, int room) {
    if (++query_ == 0) {
        std::fill(taken_.begin(), taken_.end(), 0);
        query_ = 1;
    }
    const int x0 = CellOf(minX), z0 = CellOf(minZ), x1 = CellOf(maxX), z1 = CellOf(maxZ);
    int n = 0;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const uint32_t b = BucketOf(x, z);
            // Newest first, as a grid that pushes each entry onto its bucket's list.
            for (uint32_t i = starts_[b + 1]; i-- > starts_[b];) {
                const Entry& e = sorted_[i];
                if (e.x != x || e.z != z || taken_[e.agent] == query_) continue;
                if (n >= room) return n;
                taken_[e.agent] = query_;
                out[n++] = e.agent;
            }
        }
    return n;
}
