#pragma once
#include <cstdint>
#include <vector>

// The crowd's agents by ground cell, filled anew at each step that searches: every
// agent's box is entered in each cell it covers, and the cells are sorted into hashed
// buckets at the end of the fill, so filling costs as many entries as there are.
// A query answers what Detour's proximity grid answers, in the same order (cells row by
// row, a cell's agents newest first, each agent once, at most `room` of them), but marks
// the agents it has taken instead of searching its answer for each one, so a query in a
// throng stays cheap.
class NeighbourGrid {
public:
    explicit NeighbourGrid(float cellSize) : invCellSize_(1.0f / cellSize) {}

    // Starts a fill for agents numbered below `agents`, about `boxes` of them.
    void Begin(int agents, int boxes);
    void Add(uint16_t agent, float minX, float minZ, float maxX, float maxZ);
    void End();

    // The agents whose boxes share a cell with the box, into `out`; returns the count.
    int Query(float minX, float minZ, float maxX, float maxZ, uint16_t* out, int room);

private:
    struct Entry {
        int16_t x, z;
        uint16_t agent;
    };
    // The floor, without the library call.
    int CellOf(float v) const {
        const float c = v * invCellSize_;
        const int i = static_cast<int>(c);
        return i - (c < static_cast<float>(i));
    }
    uint32_t BucketOf(int x, int z) const {
        return (static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u) & mask_;
    }

    float invCellSize_;
    uint32_t mask_ = 0;
    std::vector<Entry> added_;      // in the order added
    std::vector<Entry> sorted_;     // by bucket, each bucket in the order added
    std::vector<uint32_t> starts_;  // bucket b holds sorted_[starts_[b], starts_[b + 1])
    std::vector<uint32_t> taken_;   // by agent: the query that took it last
    uint32_t query_ = 0;
};
