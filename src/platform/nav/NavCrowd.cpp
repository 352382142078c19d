#include "platform/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
constexpr int kMaxPath = 256;            // polygons in a corridor
constexpr int kMaxBoundarySegments = 8;  // walls an avoiding agent looks at
constexpr int kMaxCandidates = 32;       // agents a neighbour search takes from the grid
constexpr int kPathCheckFrames = 30;     // an agent's corridor is checked this often
constexpr int kPathCheckLookAhead = 10;  // polygons of the corridor checked
constexpr float kSeparationWeight = 2;
constexpr float kTurnRadii = 3;              // a corner is rounded from this many radii away
constexpr float kSlowDownRadii = 2;          // the last metres before the goal, in radii
constexpr float kOptimiseRadii = 30;         // path straightening looks this far, in radii
constexpr float kBoundaryMoveShare = 0.25f;  // walls are looked up again after moving this share of the range
// Lone agents look for neighbours this often: the search reaches as far as it and any
// other could close in between.
constexpr int kLoneSearchFrames = 4;
// A lone agent on a straight run looks up its corners again this often (a neighbour's
// push can take it off the line).
constexpr int kLoneCornerFrames = 30;
// Rounding a corner, an agent skips this many frames between corner look-ups.
constexpr int kTurnCornerFrames = 1;
// An agent on a straight run that nobody pushed is put back onto the surface every this
// many frames: heading for a corner in view it does not leave the mesh in between.
constexpr int kSettleFrames = 2;

// How carefully agents steer, by how many move at once: a few agents get the full
// treatment; in a large crowd each looks at its neighbours with fewer velocity samples
// over a shorter range and looks up its path corners less often.
struct CrowdTier {
    int maxAgents;              // moving agents this tier serves, at most
    float queryRange;           // neighbours and walls within this many agent radii
    int cornerPeriod;           // frames between corner look-ups of an agent among others
    int avoidPeriod;            // frames an avoiding velocity is kept before sampling again
    int searchPeriod;           // frames between neighbour searches of an agent with company
    unsigned char divs, rings;  // avoidance samples: divs x rings + 1 per pass
    int candidates;             // agents a neighbour search takes from the grid, at most
    int collisionPasses;        // overlaps pushed apart this many times a step
};
constexpr CrowdTier kTiers[] = {
    {32, 12, 4, 1, 1, 5, 2, 32, 4},
    {256, 8, 8, 1, 1, 5, 1, 32, 4},
    {4096, 6, 12, 3, 2, 5, 1, 32, 4},
    // A throng: so many in reach that a few near ones, looked at less often, will do.
    {INT32_MAX, 4, 16, 4, 4, 5, 1, 16, 2},
};

int TierOf(int movingAgents) {
    int t = 0;
    while (movingAgents > kTiers[t].maxAgents) ++t;
    return t;
}

dtObstacleAvoidanceParams AvoidanceOf(int tier) {
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.5f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = kTiers[tier].divs;
    p.adaptiveRings = kTiers[tier].rings;
    p.adaptiveDepth = 1;
    return p;
}

float Distance2D(const float* a, const float* b) {
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

NavCrowd::NavCrowd() = default;

NavCrowd::~NavCrowd() { dtFreeObstacleAvoidanceQuery(avoidance_); }

bool NavCrowd::Init(int maxAgents, float maxRadius, dtNavMeshQuery* query) {
    query_ = query;
    maxAgents = std::clamp(maxAgents, 1, static_cast<int>(UINT16_MAX));
    grid_ = std::make_unique<NeighbourGrid>(maxRadius * 3);
    avoidance_ = dtAllocObstacleAvoidanceQuery();
    if (!avoidance_ || !avoidance_->init(kMaxNeighbours, kMaxBoundarySegments)) return false;
    agents_ = std::make_unique<Agent[]>(maxAgents);
    for (int i = 0; i < maxAgents; ++i)
        if (!agents_[i].corridor.init(kMaxPath)) return false;
    free_.reserve(maxAgents);
    company_.reserve(maxAgents);
    left_.assign(maxAgents, 0);
    leavers_.reserve(maxAgents);
    for (int i = maxAgents - 1; i >= 0; --i) free_.push_back(i);
    FindFlatPolygons();
    return true;
}

void NavCrowd::FindFlatPolygons() {
    const dtNavMesh* mesh = query_->getAttachedNavMesh();
    flatHeights_.assign(mesh->getMaxTiles(), {});
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        if (!tile || !tile->header) continue;
        std::vector<float>& heights = flatHeights_[t];
        heights.assign(tile->header->polyCount, NAN);
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() != DT_POLYTYPE_GROUND || !tile->detailMeshes) continue;
            const float y = tile->verts[poly.verts[0] * 3 + 1];
            bool level = true;
            for (int v = 1; v < poly.vertCount; ++v) level = level && tile->verts[poly.verts[v] * 3 + 1] == y;
            const dtPolyDetail& detail = tile->detailMeshes[p];
            for (int v = 0; v < detail.vertCount; ++v)
                level = level && tile->detailVerts[(detail.vertBase + v) * 3 + 1] == y;
            // Exactly level: the height Detour interpolates over its triangles is this one.
            if (level) heights[p] = y;
        }
    }
}

int NavCrowd::Add(dtPolyRef ref, const float* pos, const Params& params) {
    if (free_.empty()) return -1;
    const int index = free_.back();
    free_.pop_back();
    Agent& a = agents_[index];
    a.active = true;
    a.hasTarget = false;
    a.params = params;
    a.corridor.reset(ref, pos);
    a.boundary.reset();
    a.boundaryFresh = false;
    dtVcopy(a.pos, pos);
    dtVset(a.vel, 0, 0, 0);
    dtVset(a.desiredVel, 0, 0, 0);
    a.cornerCount = 0;
    a.neighbourCount = 0;
    a.lone = false;
    a.fresh = true;
    a.avoiding = false;
    a.corridorBehind = false;
    ++active_;
    end_ = std::max(end_, index + 1);
    return index;
}

void NavCrowd::Remove(int index) {
    Agent& a = agents_[index];
    if (!a.active) return;
    a.active = false;
    a.neighbourCount = 0;
    free_.push_back(index);
    --active_;
    // Lists kept from earlier searches must not name it (its slot may be reused): it is
    // struck from them at the next step, with everyone else who left meanwhile.
    if (!left_[index]) {
        left_[index] = 1;
        leavers_.push_back(index);
    }
    while (end_ > 0 && !agents_[end_ - 1].active) --end_;
}

void NavCrowd::Follow(int index, const float* end, const dtPolyRef* polys, int polyCount) {
    Agent& a = agents_[index];
    a.corridor.setCorridor(end, polys, polyCount);
    a.hasTarget = true;
    a.cornerCount = 0;  // looked up at the next step
}

void NavCrowd::Stop(int index) {
    Agent& a = agents_[index];
    a.corridorBehind = false;
    a.corridor.reset(a.corridor.getFirstPoly(), a.pos);
    a.hasTarget = false;
    a.cornerCount = 0;
}

void NavCrowd::Update(float dt, uint64_t frame) {
    if (active_ == 0) return;
    const int tier = TierOf(active_);
    const dtObstacleAvoidanceParams avoidance = AvoidanceOf(tier);
    // Lone agents all look around on the same frames, so between those the grid is only
    // built for agents that have company.
    const bool searchFrame = frame % kLoneSearchFrames == 0;
    StrikeLeavers();
    const float fastest = FillGrid(searchFrame);
    company_.clear();
    for (int i = 0; i < end_; ++i) {
        Agent& a = agents_[i];
        if (!a.active) continue;
        const float range = a.params.radius * kTiers[tier].queryRange;
        if ((frame + static_cast<uint64_t>(i)) % kPathCheckFrames == 0) CheckPath(a);
        // Among others the neighbours found are kept for a few frames, so the list takes
        // in those that could come within range meanwhile.
        const int period = kTiers[tier].searchPeriod;
        // A newcomer looks around at once; the others meet it at their next search.
        if (a.fresh || (a.lone ? searchFrame : (frame + static_cast<uint64_t>(i)) % period == 0)) {
            a.fresh = false;
            const float closing = dt * (a.params.maxSpeed + fastest);
            a.lone = !FindNeighbours(a, i, range + (period - 1) * closing,
                                     (kLoneSearchFrames - period + 1) * closing, kTiers[tier].candidates);
        }
        a.pushed = false;
        if (a.neighbourCount) company_.push_back(i);
        RefreshCorners(a, a.neighbourCount ? kTiers[tier].cornerPeriod : kLoneCornerFrames);
        Steer(a);
        if (a.neighbourCount == 0) {
            dtVcopy(a.chosenVel, a.desiredVel);
            a.avoiding = false;
            continue;
        }
        Separate(a, range);
        if (!a.avoiding || (frame + static_cast<uint64_t>(i)) % kTiers[tier].avoidPeriod == 0)
            Avoid(a, range, avoidance);
        a.avoiding = true;
    }
    for (int i = 0; i < end_; ++i)
        if (agents_[i].active) Integrate(agents_[i], dt);
    Collide(kTiers[tier].collisionPasses);
    for (int i = 0; i < end_; ++i)
        if (agents_[i].active) Settle(agents_[i], (frame + static_cast<uint64_t>(i)) % kSettleFrames == 0);
}

void NavCrowd::StrikeLeavers() {
    if (leavers_.empty()) return;
    for (int i = 0; i < end_; ++i) {
        Agent& a = agents_[i];
        const auto kept = std::remove_if(a.neighbours, a.neighbours + a.neighbourCount,
                                         [&](uint16_t n) { return left_[n]; });
        a.neighbourCount = static_cast<int>(kept - a.neighbours);
    }
    for (const int index : leavers_) left_[index] = 0;
    leavers_.clear();
}

float NavCrowd::FillGrid(bool loneSearch) {
    float fastest = 0;
    bool needed = loneSearch;
    for (int i = 0; i < end_; ++i) {
        const Agent& a = agents_[i];
        if (!a.active) continue;
        fastest = std::max(fastest, a.params.maxSpeed);
        needed = needed || !a.lone;
    }
    if (!needed) return fastest;
    grid_->Begin(end_, active_ * 2);  // a box covers one to four cells
    for (int i = 0; i < end_; ++i) {
        const Agent& a = agents_[i];
        if (!a.active) continue;
        const float r = a.params.radius;
        grid_->Add(static_cast<uint16_t>(i), a.pos[0] - r, a.pos[2] - r, a.pos[0] + r, a.pos[2] + r);
    }
    grid_->End();
    return fastest;
}

void NavCrowd::CheckPath(Agent& a) {
    CatchUp(a);
    const dtPolyRef first = a.corridor.getFirstPoly();
    const bool standing = query_->isValidPolyRef(first, &filter_);
    if (standing && (!a.hasTarget || a.corridor.isValid(kPathCheckLookAhead, query_, &filter_))) return;
    dtPolyRef ref = first;
    float at[3];
    dtVcopy(at, a.pos);
    if (!standing) {
        const float extents[3] = {a.params.radius * 2, a.params.height, a.params.radius * 2};
        query_->findNearestPoly(a.pos, extents, &filter_, &ref, at);
    }
    if (ref && a.hasTarget) {
        a.corridor.trimInvalidPath(ref, at, query_, &filter_);
    } else {
        a.corridor.reset(ref, at);
        a.hasTarget = false;
    }
    dtVcopy(a.pos, a.corridor.getPos());
    a.cornerCount = 0;
    a.boundaryFresh = false;
}

bool NavCrowd::FindNeighbours(Agent& a, int index, float range, float margin, int candidates) {
    uint16_t found[kMaxCandidates];
    const float reach = range + margin;
    const int count = grid_->Query(a.pos[0] - reach, a.pos[2] - reach, a.pos[0] + reach, a.pos[2] + reach,
                                   found, std::min(candidates, kMaxCandidates));
    float distances[kMaxNeighbours];
    a.neighbourCount = 0;
    bool near = false;
    for (int k = 0; k < count; ++k) {
        if (found[k] == index) continue;
        const Agent& b = agents_[found[k]];
        // Above or below (another floor): not a neighbour.
        if (std::fabs(a.pos[1] - b.pos[1]) >= (a.params.height + b.params.height) / 2) continue;
        const float d = Distance2D(a.pos, b.pos);
        near = near || d <= reach;
        if (d > range) continue;
        // Kept sorted, nearest first.
        int at = a.neighbourCount;
        while (at > 0 && distances[at - 1] > d) --at;
        if (at >= kMaxNeighbours) continue;
        const int last = std::min(a.neighbourCount, kMaxNeighbours - 1);
        for (int m = last; m > at; --m) {
            distances[m] = distances[m - 1];
            a.neighbours[m] = a.neighbours[m - 1];
        }
        distances[at] = d;
        a.neighbours[at] = found[k];
        a.neighbourCount = std::min(a.neighbourCount + 1, kMaxNeighbours);
    }
    return near;
}

void NavCrowd::RefreshCorners(Agent& a, int period) {
    if (!a.hasTarget) {
        a.cornerCount = 0;
        return;
    }
    // On a straight run the corners found earlier still hold; near a corner the next one
    // may come into view at any step.
    const bool stale =
        a.cornerCount == 0 || a.cornersFrom != a.corridor.getFirstPoly() || a.cornersAge >= period ||
        (a.cornersAge >= kTurnCornerFrames && Distance2D(a.pos, a.corners) < a.params.radius * kTurnRadii);
    if (!stale) {
        ++a.cornersAge;
        return;
    }
    // Straightened toward the corner after next, then looked up along the shorter path.
    CatchUp(a);
    if (a.cornerCount == 0) FindCorners(a);
    if (a.cornerCount > 1)
        a.corridor.optimizePathVisibility(&a.corners[3], a.params.radius * kOptimiseRadii, query_, &filter_);
    FindCorners(a);
    a.cornersFrom = a.corridor.getFirstPoly();
    a.cornersAge = 0;
}

void NavCrowd::FindCorners(Agent& a) {
    a.cornerCount =
        a.corridor.findCorners(a.corners, a.cornerFlags, a.cornerPolys, kMaxCorners, query_, &filter_);
}

void NavCrowd::Steer(Agent& a) {
    dtVset(a.desiredVel, 0, 0, 0);
    if (a.cornerCount == 0) return;
    // Aim at the next corner; within the turn radius, at a point past it along the next leg,
    // so the agent rounds the corner instead of touching it.
    float aim[3];
    dtVcopy(aim, a.corners);
    const float turn = a.params.radius * kTurnRadii;
    const float toCorner = Distance2D(a.pos, a.corners);
    if (a.cornerCount > 1 && toCorner < turn) {
        const float* next = &a.corners[3];
        const float leg = Distance2D(a.corners, next);
        if (leg > 1e-3f) {
            float along[3];
            dtVsub(along, next, a.corners);
            dtVmad(aim, a.corners, along, std::min(leg, turn - toCorner) / leg);
            // Where the way on is narrow (a ramp's foot reached from the side) the point past
            // the corner lies across a wall: aimed at, it pins the agent there for good.
            if (!OpenToward(a, aim)) dtVcopy(aim, a.corners);
        }
    }
    float dir[3] = {aim[0] - a.pos[0], 0, aim[2] - a.pos[2]};
    const float len = dtVlen(dir);
    if (len < 1e-4f) return;
    float speed = a.params.maxSpeed;
    if (a.cornerFlags[a.cornerCount - 1] & DT_STRAIGHTPATH_END) {
        float goal = toCorner;
        for (int i = 1; i < a.cornerCount; ++i)
            goal += Distance2D(&a.corners[(i - 1) * 3], &a.corners[i * 3]);
        const float slow = a.params.radius * kSlowDownRadii;
        if (goal < slow) speed *= goal / slow;
    }
    dtVscale(a.desiredVel, dir, speed / len);
}

bool NavCrowd::OpenToward(const Agent& a, const float* point) const {
    dtRaycastHit hit{};  // no path wanted: only whether a wall comes first
    const dtStatus status = query_->raycast(a.corridor.getFirstPoly(), a.pos, point, &filter_, 0, &hit);
    return dtStatusSucceed(status) && hit.t >= 1;
}

void NavCrowd::Separate(Agent& a, float range) {
    float push[3] = {0, 0, 0};
    int pushes = 0;
    for (int k = 0; k < a.neighbourCount; ++k) {
        const Agent& b = agents_[a.neighbours[k]];
        float away[3] = {a.pos[0] - b.pos[0], 0, a.pos[2] - b.pos[2]};
        const float d = dtVlen(away);
        if (d < 1e-3f || d > range) continue;
        // Stronger the closer it is, nothing at the edge of the range.
        const float weight = kSeparationWeight * (1 - (d / range) * (d / range));
        dtVmad(push, push, away, weight / d);
        ++pushes;
    }
    const float speed = dtVlen(a.desiredVel);
    if (pushes == 0 || speed <= 0) return;
    // Slowing for its goal, it is pushed less: else a neighbour standing near that goal
    // holds it short of it for good.
    dtVmad(a.desiredVel, a.desiredVel, push, speed / (a.params.maxSpeed * pushes));
    // Pushed aside, never faster than it wanted to go.
    const float pushed = dtVlen(a.desiredVel);
    if (pushed > speed && pushed > 0) dtVscale(a.desiredVel, a.desiredVel, speed / pushed);
}

void NavCrowd::Avoid(Agent& a, float range, const dtObstacleAvoidanceParams& params) {
    avoidance_->reset();
    for (int k = 0; k < a.neighbourCount; ++k) {
        const Agent& b = agents_[a.neighbours[k]];
        avoidance_->addCircle(b.pos, b.params.radius, b.vel, b.desiredVel);
    }
    if (!a.boundaryFresh || Distance2D(a.pos, a.boundary.getCenter()) > range * kBoundaryMoveShare) {
        a.boundary.update(a.corridor.getFirstPoly(), a.pos, range, query_, &filter_);
        a.boundaryFresh = true;
    }
    for (int s = 0; s < a.boundary.getSegmentCount(); ++s) {
        const float* seg = a.boundary.getSegment(s);
        // Walls seen from behind cannot be run into.
        if (dtTriArea2D(a.pos, seg, seg + 3) < 0) continue;
        avoidance_->addSegment(seg, seg + 3);
    }
    avoidance_->sampleVelocityAdaptive(a.pos, a.params.radius, a.params.maxSpeed, a.vel, a.desiredVel,
                                       a.chosenVel, &params, nullptr);
}

void NavCrowd::Integrate(Agent& a, float dt) {
    float change[3];
    dtVsub(change, a.chosenVel, a.vel);
    const float len = dtVlen(change);
    const float most = a.params.maxAcceleration * dt;
    if (len > most) dtVscale(change, change, most / len);
    dtVadd(a.vel, a.vel, change);
    if (dtVlen(a.vel) > 1e-4f)
        dtVmad(a.pos, a.pos, a.vel, dt);
    else
        dtVset(a.vel, 0, 0, 0);
}

void NavCrowd::Collide(int passes) {
    // Overlapping neighbours are pushed apart, half the overlap each, over a few passes.
    for (int pass = 0; pass < passes; ++pass) {
        for (int i : company_) {
            Agent& a = agents_[i];
            dtVset(a.push, 0, 0, 0);
            int pushes = 0;
            for (int k = 0; k < a.neighbourCount; ++k) {
                const Agent& b = agents_[a.neighbours[k]];
                float away[3] = {a.pos[0] - b.pos[0], 0, a.pos[2] - b.pos[2]};
                const float reach = a.params.radius + b.params.radius;
                const float d = dtVlen(away);
                if (d >= reach) continue;
                if (d < 1e-4f) {
                    // On the same spot: step sideways, the two agents opposite ways.
                    const float side = i < static_cast<int>(a.neighbours[k]) ? 1.0f : -1.0f;
                    dtVset(away, -a.desiredVel[2] * side, 0, a.desiredVel[0] * side);
                    if (dtVlen(away) < 1e-4f) dtVset(away, side, 0, 0);
                    dtVnormalize(away);
                    dtVmad(a.push, a.push, away, reach * 0.5f);
                } else {
                    dtVmad(a.push, a.push, away, (reach - d) * 0.5f / d);
                }
                ++pushes;
            }
            if (pushes) dtVscale(a.push, a.push, 1.0f / pushes);
            a.pushed = a.pushed || pushes > 0;
        }
        for (int i : company_) dtVadd(agents_[i].pos, agents_[i].pos, agents_[i].push);
    }
}

void NavCrowd::Settle(Agent& a, bool due) {
    const bool straightRun =
        !a.pushed && a.cornerCount > 0 && Distance2D(a.pos, a.corners) >= a.params.radius * kTurnRadii;
    if (straightRun && !due) return;
    if (SettleWithinPolygon(a)) {
        dtVcopy(a.settled, a.pos);
        a.corridorBehind = true;
        return;
    }
    // Kept on the mesh: the corridor follows the agent over the surface, from where it
    // was last settled (a move from farther back could cut a corner).
    CatchUp(a);
    a.corridor.movePosition(a.pos, query_, &filter_);
    dtVcopy(a.pos, a.corridor.getPos());
}

bool NavCrowd::SettleWithinPolygon(Agent& a) const {
    // Inside the (convex) polygon it stands on no wall is in the way and the corridor keeps
    // its polygons: only the height is wanted, which a level polygon gives at once.
    const dtPolyRef ref = a.corridor.getFirstPoly();
    const dtNavMesh* mesh = query_->getAttachedNavMesh();
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    // The corridor's polygons are checked against the mesh on their period (CheckPath),
    // and the mesh never changes under a crowd: the quick look-up will do.
    if (!ref) return false;
    mesh->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    if (poly->getType() != DT_POLYTYPE_GROUND) return false;
    float verts[DT_VERTS_PER_POLYGON * 3];
    for (int v = 0; v < poly->vertCount; ++v) dtVcopy(&verts[v * 3], &tile->verts[poly->verts[v] * 3]);
    if (!dtPointInPolygon(a.pos, verts, poly->vertCount)) return false;
    unsigned int salt, it, ip;
    mesh->decodePolyId(ref, salt, it, ip);
    const float flat = flatHeights_[it][ip];
    if (!std::isnan(flat)) {
        a.pos[1] = flat;
        return true;
    }
    float h;
    if (dtStatusFailed(query_->getPolyHeight(ref, a.pos, &h))) return false;
    a.pos[1] = h;
    return true;
}

void NavCrowd::CatchUp(Agent& a) {
    if (!a.corridorBehind) return;
    a.corridor.movePosition(a.settled, query_, &filter_);
    a.corridorBehind = false;
}
