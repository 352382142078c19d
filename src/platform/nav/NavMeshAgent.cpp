#include "platform/nav/NavMeshAgent.h"

#include <DetourNavMeshQuery.h>

#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/math/Math.h"

SNIPER_COMPONENT(NavMeshAgent)

namespace {
// Closer than this to the end of its path an agent has arrived (metres).
constexpr float kArrivalSlack = 0.05f;
// Slower than this without a path an agent is at rest (m/s).
constexpr float kRestSpeed = 0.05f;
// Headings within about 0.1 degree are the same; so are rotations within about 0.05 degree.
constexpr float kSameHeading = 1 - 1e-6f;
constexpr float kSameRotation = 1 - 1e-7f;

Vec3 ToVec(const float* p) { return Vec3(p[0], p[1], p[2]); }

std::string Describe(Vec3 p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return buf;
}
}  // namespace

NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : Component(o),
      speed(o.speed),
      acceleration(o.acceleration),
      angularSpeed(o.angularSpeed),
      radius(o.radius),
      height(o.height),
      stoppingDistance(o.stoppingDistance),
      updateRotation(o.updateRotation),
      isStopped(o.isStopped) {}

NavMeshAgent::~NavMeshAgent() {
    if (registered_) {
        Leave();
        nav_->Unregister(*this);
    }
}

void NavMeshAgent::Fields(FieldVisitor& v) {
    v.Field("speed", speed);
    v.Field("acceleration", acceleration);
    v.Field("angularSpeed", angularSpeed);
    v.Field("radius", radius);
    v.Field("height", height);
    v.Field("stoppingDistance", stoppingDistance);
    v.Field("updateRotation", updateRotation);
    v.Field("isStopped", isStopped);
}

void NavMeshAgent::OnEnable() {
    nav_ = &NavMesh::Get();
    nav_->Register(*this);
    registered_ = true;
    // Placing needs a baked mesh; while the scene is still being built the colliders are
    // not all there yet, so a missing mesh waits for the first frame.
    if (nav_->HasMesh()) Place(transform().position());
}

void NavMeshAgent::OnDisable() {
    Leave();
    if (registered_) nav_->Unregister(*this);
    registered_ = false;
}

void NavMeshAgent::OnStart() { TryPlace(); }

void NavMeshAgent::OnUpdate() {
    if (!isOnNavMesh() && placedGeneration_ != nav_->generation()) TryPlace();
}

void NavMeshAgent::TryPlace() {
    if (isOnNavMesh()) return;
    placedGeneration_ = nav_->generation();
    if (nav_->EnsureBaked()) {
        placedGeneration_ = nav_->generation();
        Place(transform().position());
    } else if (!warnedNoMesh_) {
        warnedNoMesh_ = true;
        Log::Warning("NavMeshAgent on '" + gameObject()->name +
                     "': no navigation mesh in this scene (add NavMeshSettings and static box colliders).");
    }
}

bool NavMeshAgent::Place(Vec3 position) {
    Leave();
    dtNavMeshQuery* query = nav_->query();
    if (!query) return false;
    const float extents[3] = {std::max(1.0f, radius * 2), std::max(2.0f, height), std::max(1.0f, radius * 2)};
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    query->findNearestPoly(&position.x, extents, &filter, &ref, nearest);
    if (!ref) {
        Log::Warning("NavMeshAgent on '" + gameObject()->name + "': no navigation mesh near " +
                     Describe(position) + "; move it onto the walkable area.");
        return false;
    }
    restRef_ = static_cast<uint32_t>(ref);
    transform().SetPosition(ToVec(nearest));
    writtenVersion_ = gameObject()->transformVersion();
    return true;
}

bool NavMeshAgent::JoinCrowd() {
    if (crowdIndex_ >= 0) return true;
    // Moved from outside while resting (a spawner placing it): start from there.
    if (gameObject()->transformVersion() != writtenVersion_ && !Place(transform().position())) return false;
    const Vec3 at = transform().position();
    crowdIndex_ = nav_->crowd()->Add(restRef_, &at.x, CrowdParams());
    if (crowdIndex_ < 0) {
        Log::Warning("NavMeshAgent on '" + gameObject()->name +
                     "': the navigation crowd is full; raise maxAgents in NavMeshSettings.");
        return false;
    }
    restRef_ = 0;
    return true;
}

void NavMeshAgent::Rest() {
    const dtPolyRef ref = nav_->crowd()->agent(crowdIndex_).corridor.getFirstPoly();
    nav_->crowd()->Remove(crowdIndex_);
    crowdIndex_ = -1;
    restRef_ = static_cast<uint32_t>(ref);
    velocity_ = Vec3(0, 0, 0);
}

void NavMeshAgent::Leave() {
    if (crowdIndex_ >= 0 && nav_ && nav_->crowd()) nav_->crowd()->Remove(crowdIndex_);
    Detach();
}

void NavMeshAgent::Detach() {
    crowdIndex_ = -1;
    restRef_ = 0;
    hasPath_ = false;
    velocity_ = Vec3(0, 0, 0);
}

NavCrowd::Params NavMeshAgent::CrowdParams() {
    applied_ = Applied{speed, acceleration, radius, height, isStopped};
    return NavCrowd::Params{radius, height, isStopped ? 0 : speed, acceleration};
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!isOnNavMesh() && nav_) TryPlace();
    if (!isOnNavMesh() || !JoinCrowd()) return false;
    dtNavMeshQuery* query = nav_->query();
    const NavCrowd::Agent& ag = nav_->crowd()->agent(crowdIndex_);
    const float extents[3] = {2.0f, 4.0f, 2.0f};
    dtQueryFilter filter;
    dtPolyRef endRef = 0;
    float end[3];
    query->findNearestPoly(&target.x, extents, &filter, &endRef, end);
    if (!endRef) return false;
    // Ordered again to where it is going (a chaser re-ordering every cycle): the path it
    // follows stands.
    if (hasPath_ && ag.hasTarget && ToVec(end) == destination_) return true;
    // Plan once here to know whether the target can be reached; the crowd follows it.
    dtPolyRef polys[256];
    int npolys = 0;
    const dtStatus st =
        query->findPath(ag.corridor.getFirstPoly(), endRef, ag.pos, end, &filter, polys, &npolys, 256);
    if (dtStatusFailed(st) || npolys == 0) return false;
    const bool complete = polys[npolys - 1] == endRef && !dtStatusDetail(st, DT_PARTIAL_RESULT);
    pathStatus_ = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    // A partial path ends at the reachable point closest to the target.
    float goal[3] = {end[0], end[1], end[2]};
    if (!complete) query->closestPointOnPoly(polys[npolys - 1], end, goal, nullptr);
    nav_->crowd()->Follow(crowdIndex_, goal, polys, npolys);
    destination_ = ToVec(end);
    hasPath_ = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    if (inCrowd()) nav_->crowd()->Stop(crowdIndex_);
    hasPath_ = false;
}

bool NavMeshAgent::Warp(Vec3 position) {
    if (!nav_ || !nav_->EnsureBaked()) return false;
    return Place(position);
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_ || !inCrowd()) return 0;
    const NavCrowd::Agent& ag = nav_->crowd()->agent(crowdIndex_);
    if (!ag.hasTarget || ag.cornerCount == 0) return glm::length(destination_ - ToVec(ag.pos));
    float sum = 0;
    Vec3 at = ToVec(ag.pos);
    for (int i = 0; i < ag.cornerCount; ++i) {
        const Vec3 c = ToVec(&ag.corners[i * 3]);
        sum += glm::length(c - at);
        at = c;
    }
    // Beyond the corners the crowd looks ahead to, count the straight line.
    if (!(ag.cornerFlags[ag.cornerCount - 1] & DT_STRAIGHTPATH_END))
        sum += glm::length(ToVec(ag.corridor.getTarget()) - at);
    return sum;
}

bool NavMeshAgent::Arrived(const NavCrowd::Agent& ag, float within) const {
    // The path is never shorter than the straight line to its end (widened past rounding):
    // while that line is longer, the corners need not be summed.
    const Vec3 end = ag.hasTarget && ag.cornerCount > 0 ? ToVec(ag.corridor.getTarget()) : destination_;
    const float reach = within * (1 + 1e-4f) + 1e-4f;
    const Vec3 line = end - ToVec(ag.pos);
    if (glm::dot(line, line) > reach * reach) return false;
    return remainingDistance() <= within;
}

Vec3 NavMeshAgent::nextPosition() const {
    if (!inCrowd()) return transform().position();
    return ToVec(nav_->crowd()->agent(crowdIndex_).pos);
}

void NavMeshAgent::PushParams() {
    // Moved from outside since our last write (a spawner placing it): teleport. Only
    // turned (a character facing its target) is no move: the agent walks on as it was.
    if (gameObject()->transformVersion() != writtenVersion_ &&
        transform().position() == ToVec(nav_->crowd()->agent(crowdIndex_).pos))
        writtenVersion_ = gameObject()->transformVersion();
    if (gameObject()->transformVersion() != writtenVersion_) {
        const bool hadPath = hasPath_;
        const Vec3 dest = destination_;
        if (!Place(transform().position())) return;
        if (hadPath) SetDestination(dest);
        if (!inCrowd()) return;
    }
    const Applied now{speed, acceleration, radius, height, isStopped};
    if (now == applied_) return;
    nav_->crowd()->SetParams(crowdIndex_, CrowdParams());
}

void NavMeshAgent::PullState(float dt) {
    const NavCrowd::Agent& ag = nav_->crowd()->agent(crowdIndex_);
    velocity_ = ToVec(ag.vel);
    Transform& t = transform();
    if (updateRotation) {
        const Vec3 flat(velocity_.x, 0, velocity_.z);
        const float len = glm::length(flat);
        // Once turned to the heading, nothing to do until the heading or the rotation changes.
        // (The local rotation tells a change without bringing the world matrix up to date.)
        if (len > 0.05f &&
            (t.localRotation() != facedRotation_ || glm::dot(flat / len, facedHeading_) < kSameHeading)) {
            const Quat look = Math::LookRotation(flat);
            const Quat next = Math::RotateTowards(t.rotation(), look, angularSpeed * dt);
            t.SetRotation(next);
            facedRotation_ = t.localRotation();
            facedHeading_ = std::fabs(glm::dot(next, look)) > kSameRotation ? flat / len : Vec3(0, 0, 0);
        }
    }
    t.SetPosition(ToVec(ag.pos));
    writtenVersion_ = gameObject()->transformVersion();
    if (hasPath_ && Arrived(ag, std::max(stoppingDistance, kArrivalSlack))) {
        nav_->crowd()->Stop(crowdIndex_);
        hasPath_ = false;
    }
    if (!hasPath_ && glm::length(velocity_) < kRestSpeed) Rest();
}
