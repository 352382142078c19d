#pragma once
#include <DetourLocalBoundary.h>
#include <DetourNavMesh.h>
#include <DetourPathCorridor.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/nav/NeighbourGrid.h"

class dtNavMeshQuery;
class dtObstacleAvoidanceQuery;
struct dtObstacleAvoidanceParams;

// The agents moving over one navigation mesh, stepped together once a frame: each follows
// its polygon corridor, keeps apart from its neighbours and steers around them.
//
// Built for many agents: an agent's path corners are looked up again only when its
// corridor or its polygon changes, when it nears a corner, or every few frames; its path
// is checked against the mesh on a period; and only agents with a neighbour in reach pay
// for walls and velocity sampling.
class NavCrowd {
public:
    static constexpr int kMaxCorners = 4;
    static constexpr int kMaxNeighbours = 6;

    struct Params {
        float radius = 0.5f;
        float height = 2.0f;
        float maxSpeed = 3.5f;
        float maxAcceleration = 8.0f;
    };
    struct Agent {
        bool active = false;
        bool hasTarget = false;
        Params params;
        dtPathCorridor corridor;
        dtLocalBoundary boundary;
        bool boundaryFresh = false;
        float pos[3] = {0, 0, 0};
        float vel[3] = {0, 0, 0};
        float desiredVel[3] = {0, 0, 0};
        float chosenVel[3] = {0, 0, 0};
        bool avoiding = false;      // chosenVel came from avoidance
        float push[3] = {0, 0, 0};  // collision displacement being summed
        int cornerCount = 0;
        float corners[kMaxCorners * 3] = {};
        unsigned char cornerFlags[kMaxCorners] = {};
        dtPolyRef cornerPolys[kMaxCorners] = {};
        dtPolyRef cornersFrom = 0;  // first corridor polygon when the corners were found
        int cornersAge = 0;         // frames since the corners were found
        bool lone = false;          // nobody within reach at the last search
        bool fresh = false;         // joined since its last search
        bool pushed = false;        // moved by a collision this step
        // Set on the surface within its first polygon, at `settled`, since the corridor last
        // took a point.
        bool corridorBehind = false;
        float settled[3] = {0, 0, 0};
        int neighbourCount = 0;
        uint16_t neighbours[kMaxNeighbours] = {};
    };

    NavCrowd();
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Room for `maxAgents` (at most 65535), none wider than `maxRadius`. False when out
    // of memory.
    bool Init(int maxAgents, float maxRadius, dtNavMeshQuery* query);

    // Adds an agent standing at `pos` on polygon `ref`; -1 when the crowd is full.
    int Add(dtPolyRef ref, const float* pos, const Params& params);
    void Remove(int index);
    void SetParams(int index, const Params& params) { agents_[index].params = params; }
    // Follows `polys`, a path planned from the agent's polygon, to `end` on its last one.
    void Follow(int index, const float* end, const dtPolyRef* polys, int polyCount);
    // Drops the target: the agent brakes.
    void Stop(int index);
    const Agent& agent(int index) const { return agents_[index]; }
    int activeCount() const { return active_; }

    void Update(float dt, uint64_t frame);

private:
    // Fills the neighbours within `range` from the first `candidates` the grid gives;
    // whether any is within range + margin.
    bool FindNeighbours(Agent& a, int index, float range, float margin, int candidates);
    void FindCorners(Agent& a);
    // Strikes the agents that left since the last step from the neighbour lists.
    void StrikeLeavers();
    // Fills the neighbour grid when someone searches this frame (the lone agents do on
    // `loneSearch`); the fastest agent's speed.
    float FillGrid(bool loneSearch);
    void RefreshCorners(Agent& a, int period);
    void CheckPath(Agent& a);
    void Steer(Agent& a);
    // Whether the mesh lets the agent walk straight from where it stands to `point`.
    bool OpenToward(const Agent& a, const float* point) const;
    void Separate(Agent& a, float range);
    void Avoid(Agent& a, float range, const dtObstacleAvoidanceParams& params);
    void Integrate(Agent& a, float dt);
    void Collide(int passes);
    void Settle(Agent& a, bool due);
    // Within its first polygon an agent is set on the surface without moving the corridor.
    bool SettleWithinPolygon(Agent& a) const;
    // Hands the corridor the point last settled before anything reads the corridor's own.
    void CatchUp(Agent& a);
    void FindFlatPolygons();

    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    std::unique_ptr<NeighbourGrid> grid_;
    dtObstacleAvoidanceQuery* avoidance_ = nullptr;
    std::unique_ptr<Agent[]> agents_;  // not movable: the corridors own their paths
    std::vector<int> free_;
    std::vector<int> company_;   // agents with neighbours this step
    std::vector<uint8_t> left_;  // by slot: left since the last step
    std::vector<int> leavers_;   // those slots
    // By tile and polygon: the height of a polygon whose surface is level, else NaN.
    std::vector<std::vector<float>> flatHeights_;
    int active_ = 0;
    int end_ = 0;  // past the last slot in use
};
