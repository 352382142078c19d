/*
 * Bakes the scene's mesh on first need and answers point and path queries on it. EnsureBaked leads
 * to Bake, which builds the mesh, then the query over it, then the crowd that uses the query;
 * teardown runs the other way, after detaching the agents. Once a frame StepCrowd pushes agent
 * settings into the crowd, updates it and pulls the results back. The generation counter tells
 * agents left without a place that it is worth trying again.
 */
#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBaker.h"
#include "platform/nav/NavMeshSettings.h"

namespace {
constexpr int kQueryNodes = 4096;
constexpr int kMaxPathPolys = 256;
// How far from a point the mesh is searched for it (half extents, metres).
const float kSnapExtents[3] = {2.0f, 4.0f, 2.0f};

}  // namespace

void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

NavMesh::NavMesh() = default;

// Detach clears each agent's crowd index without calling the crowd, so no index outlives it. The
// mesh is freed last because the query points into it and the crowd holds the query.
NavMesh::~NavMesh() {
    for (NavMeshAgent* a : agents_) a->Detach();
    crowd_.reset();
    query_.reset();
    dtFreeNavMesh(mesh_);
}

NavMesh& NavMesh::Get() { return Engine::Get().Service<NavMesh>(); }

void NavMesh::SystemsStep() {
    if (!agents_.empty()) StepCrowd();
}

// Nothing is baked here; the next EnsureBaked does it. Passing the same settings again also forces
// a new bake.
void NavMesh::SetSource(NavMeshSettings* settings) {
    Drop();
    source_ = Ref<NavMeshSettings>(settings);
    bakeTried_ = false;
}

void NavMesh::Drop() {
    // After a failed bake there is no mesh, but the tried flag still has to be cleared.
    if (!mesh_ && !bakeTried_) return;
    for (NavMeshAgent* a : agents_) a->Detach();
    crowd_.reset();
    query_.reset();
    dtFreeNavMesh(mesh_);
    mesh_ = nullptr;
    bakeTried_ = false;
    ++generation_;
}

bool NavMesh::HasMesh() {
    if (mesh_ && !source_) Drop();  // its scene is gone
    return mesh_ != nullptr;
}

bool NavMesh::EnsureBaked() {
    if (HasMesh()) return true;
    if (!source_ || bakeTried_) return false;
    // Set before baking, so a failure is not repeated on every call; SetSource allows another try.
    bakeTried_ = true;
    return Bake();
}

// Needs a live source_, which EnsureBaked checks. The time is recorded for failed bakes too.
bool NavMesh::Bake() {
    const auto started = std::chrono::steady_clock::now();
    const NavMeshSettings& settings = *source_;
    std::string error;
    dtNavMesh* mesh = NavMeshBaker::Bake(NavGeometry::FromStaticColliders(), settings, error);
    bakeMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (!mesh) {
        Log::Warning("Navigation mesh of scene '" + Engine::Get().ActiveSceneName() +
                     "' could not be baked: " + error + ".");
        return false;
    }
    mesh_ = mesh;
    query_.reset(dtAllocNavMeshQuery());
    crowd_ = std::make_unique<NavCrowd>();
    const int maxAgents = std::max(1, settings.maxAgents);
    // The crowd's widest agent is four times the settings radius, with a floor: 0.5 gives 2.0,
    // while 0.05 is raised to 0.1 and gives 0.4.
    if (dtStatusFailed(query_->init(mesh_, kQueryNodes)) ||
        !crowd_->Init(maxAgents, std::max(settings.agentRadius, 0.1f) * 4, query_.get())) {
        Log::Warning("Navigation mesh of scene '" + Engine::Get().ActiveSceneName() +
                     "' could not be set up: out of memory.");
        crowd_.reset();
        query_.reset();
        dtFreeNavMesh(mesh_);
        mesh_ = nullptr;
        return false;
    }
    ++generation_;
    return true;
}

int NavMesh::PolygonCount() const {
    if (!mesh_) return 0;
    int count = 0;
    const dtNavMesh* m = mesh_;
    // Tile slots not in use have no header and add nothing.
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* tile = m->getTile(i); tile && tile->header) count += tile->header->polyCount;
    return count;
}

bool NavMesh::SamplePosition(Vec3 point, NavMeshHit& hit, float maxDistance) {
    hit = NavMeshHit{};
    NavMesh& nav = Get();
    // Written as a negation so that NaN is refused along with negative distances.
    if (!nav.EnsureBaked() || !(maxDistance >= 0)) return false;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    nav.query_->findNearestPoly(&point.x, extents, &filter, &ref, nearest);
    if (!ref) return false;
    const Vec3 p(nearest[0], nearest[1], nearest[2]);
    const float d = glm::length(p - point);
    // The search covers a box, whose corners lie beyond the radius: with maxDistance 1, a point at
    // (0.9, 0, 0.9) is in the box but about 1.27 away.
    if (d > maxDistance) return false;
    hit = NavMeshHit{p, d, true};
    return true;
}

bool NavMesh::CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, NavMeshPathStatus* status) {
    corners.clear();
    if (status) *status = NavMeshPathStatus::PathInvalid;
    NavMesh& nav = Get();
    if (!nav.EnsureBaked()) return false;
    dtQueryFilter filter;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    nav.query_->findNearestPoly(&from.x, kSnapExtents, &filter, &startRef, start);
    nav.query_->findNearestPoly(&to.x, kSnapExtents, &filter, &endRef, end);
    if (!startRef || !endRef) return false;
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    const dtStatus st =
        nav.query_->findPath(startRef, endRef, start, end, &filter, polys, &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return false;
    // findPath also succeeds when the target is cut off, ending at the nearest polygon it reached,
    // so the last polygon has to be compared with the target's.
    const bool complete = polys[npolys - 1] == endRef && !dtStatusDetail(st, DT_PARTIAL_RESULT);
    // A partial path ends at the reachable point closest to the target.
    float goal[3] = {end[0], end[1], end[2]};
    if (!complete) nav.query_->closestPointOnPoly(polys[npolys - 1], end, goal, nullptr);
    float straight[kMaxPathPolys * 3];
    int ncorners = 0;
    nav.query_->findStraightPath(start, goal, polys, npolys, straight, nullptr, nullptr, &ncorners,
                                 kMaxPathPolys);
    for (int i = 0; i < ncorners; ++i)
        corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    if (status) *status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return complete;
}

void NavMesh::Register(NavMeshAgent& agent) { agents_.push_back(&agent); }

void NavMesh::Unregister(NavMeshAgent& agent) { std::erase(agents_, &agent); }

void NavMesh::StepCrowd() {
    const uint64_t frame = Time::frameCount();
    if (frame == steppedFrame_) return;
    // Marked before the early returns, so a second call in the same frame does nothing even if the
    // first found no mesh.
    steppedFrame_ = frame;
    if (!HasMesh() || !crowd_) return;
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    for (NavMeshAgent* a : agents_)
        if (a->inCrowd()) a->PushParams();
    crowd_->Update(dt, frame);
    // Membership is tested again because PushParams can take an agent out of the crowd when its
    // new position is off the mesh.
    for (NavMeshAgent* a : agents_)
        if (a->inCrowd()) a->PullState(dt);
}
