/*
 * Answers ray, sphere sweep and overlap queries over the colliders registered with it. Add and
 * MarkChanged only queue a collider; Prepare follows moved transforms once per frame, then builds
 * the queue, and casts and overlaps pass through it before they read anything. A ray goes through
 * StartCast, CastRay and the grid, then back into the query's callback, whose return value
 * shortens the walk. A sweep or overlap goes through bullet(region), which admits the colliders
 * nearby and flushes stale boxes first. Both paths judge a collider by Accepts.
 */
#include "platform/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cassert>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/ShapeQueries.h"

// Bullet's collision world without dynamics. Pairs are never cached: the world only
// answers queries.
struct BulletParts {
    // Declaration order matters: later members are handed the addresses of earlier ones, and
    // destruction runs in reverse, so the world goes before what it points to.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btNullPairCache pairs;
    btDbvtBroadphase broadphase{&pairs};
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    BulletParts() {
        // Deferred collision spares the search for overlapping pairs whenever a proxy is created
        // or moved; nothing here reads pairs.
        broadphase.m_deferedcollide = true;
        world.setForceUpdateAllAabbs(false);
    }
};

namespace {
btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }

Collider* ColliderOf(const btBroadphaseProxy* proxy) {
    return static_cast<Collider*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
}

// Nearest first; equal distances go to the collider that joined first, so the result does not hang
// on the order the grid visits them.
bool Earlier(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->joinOrder < b.collider->joinOrder;
}

// Keeps Bullet's closest-hit logic but replaces its group and mask test with Accepts, so a
// rejected collider cannot shorten the sweep. Bullet's own test would turn everything down, since
// Admit registers objects with a mask of 0.
class SweepFilter final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepFilter(const PhysicsWorld& world, const CastFilter& filter, const btVector3& from,
                const btVector3& to)
        : ClosestConvexResultCallback(from, to), world_(world), filter_(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world_.Accepts(filter_, *ColliderOf(proxy));
    }

private:
    const PhysicsWorld& world_;
    const CastFilter& filter_;
};

// The broadphase offers proxies whose boxes touch the query box; the filter and then the exact
// shape test narrow them down. Results arrive in tree order, so OverlapSphere sorts them
// afterwards.
class OverlapVisitor final : public btBroadphaseAabbCallback {
public:
    OverlapVisitor(const PhysicsWorld& world, const CastFilter& filter, Vec3 center, float radius,
                   std::vector<Collider*>& out)
        : world_(world), filter_(filter), center_(center), radius_(radius), out_(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        Collider* c = ColliderOf(proxy);
        if (world_.Accepts(filter_, *c) && ShapeQueries::OverlapsSphere(c->worldShape(), center_, radius_))
            out_.push_back(c);
        return true;
    }

private:
    const PhysicsWorld& world_;
    const CastFilter& filter_;
    Vec3 center_;
    float radius_;
    std::vector<Collider*>& out_;
};

// Bottom-up pairing compares every pair in a group for each merge: 28 pairs for a group of 8, but
// 8128 for one of 128.
constexpr int kBottomUpLeaves = 8;
// Past Bullet's margins and contact threshold: a sweep's or an overlap's region takes in
// every collider it could meet.
constexpr float kRegionSlack = 0.25f;

// A NaN length fails the comparison too and gives zero, which StartCast reads as nothing to cast.
Vec3 UnitOrZero(Vec3 v) {
    const float len = glm::length(v);
    return len > 1e-12f ? v / len : Vec3(0, 0, 0);
}
}  // namespace

PhysicsWorld::PhysicsWorld() : bullet_(std::make_unique<BulletParts>()) {}

// Colliders may outlive the world, so each is marked as having left; a later Remove then returns
// at its first check.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders_) {
        if (InBullet(*c)) bullet_->world.removeCollisionObject(c->collisionObject());
        c->worldIndex = -1;
    }
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Get().Service<PhysicsWorld>(); }

// Prepare must come first, as the grid finds only built colliders, by their synced boxes. The
// world returned is complete only within `region`: colliders elsewhere may not be in Bullet yet.
btCollisionWorld& PhysicsWorld::bullet(const Bounds& region) {
    Prepare();
    // Bullet takes a collider the first time a sweep or an overlap comes near it: a crowd
    // far from any such query never pays for its objects, placements and boxes there.
    grid_.Overlap(region, [&](Collider& c) {
        if (!InBullet(c)) Admit(c);
    });
    FlushAabbs();
    return bullet_->world;
}

// Does not call Prepare, so the answer reflects boxes as last synced. After the first match the
// short circuit skips the tests, though the grid walk still runs to its end.
bool PhysicsWorld::AnyMovingWithin(const Bounds& region, const CastFilter& filter, const Transform& self) {
    bool found = false;
    grid_.Overlap(region, [&](Collider& c) {
        found = found || (!c.isStatic() && Accepts(filter, c) && !c.transform().IsChildOf(self));
    });
    return found;
}

// Owning a collision object is not enough: Bullet sets the broadphase handle when the object is
// added and clears it on removal.
bool PhysicsWorld::InBullet(const Collider& c) {
    return c.collisionObject() && c.collisionObject()->getBroadphaseHandle();
}

void PhysicsWorld::Admit(Collider& c) {
    if (InBullet(c) || !c.built()) return;
    c.MakeBullet();
    bullet_->world.addCollisionObject(c.collisionObject(), btBroadphaseProxy::DefaultFilter, 0);
    // Joining computes a fresh box, so a waiting entry is dropped. Flag and list must agree,
    // because Remove searches the list only when the flag is set.
    if (c.aabbStale) {
        std::erase(staleAabbs_, &c);
        c.aabbStale = false;
    }
}

void PhysicsWorld::FlushAabbs() {
    for (Collider* c : staleAabbs_) {
        // Placement comes first: Bullet derives the box from the object's transform.
        c->PlaceBullet();
        bullet_->world.updateSingleAabb(c->collisionObject());
        c->aabbStale = false;
    }
    staleAabbs_.clear();
}

// worldIndex tells membership, so joining twice changes nothing. The collider enters the grid only
// when Prepare builds it, and one that left and rejoins gets a new, higher joinOrder.
void PhysicsWorld::Add(Collider& c) {
    if (c.worldIndex >= 0) return;
    c.worldIndex = static_cast<int>(colliders_.size());
    c.joinOrder = ++joinCounter_;
    // Adds 1 for a static collider and 0 for any other.
    staticChanges_ += c.isStatic();
    colliders_.push_back(&c);
    pending_.push_back(&c);
}

// Every structure here that keeps a raw pointer to the collider must let go of it before it may be
// destroyed.
void PhysicsWorld::Remove(Collider& c) {
    if (c.worldIndex < 0) return;
    staticChanges_ += c.isStatic();
    if (InBullet(c)) bullet_->world.removeCollisionObject(c.collisionObject());
    if (c.gridSlot >= 0) grid_.Remove(c);
    std::erase(pending_, &c);
    if (c.aabbStale) std::erase(staleAabbs_, &c);
    c.aabbStale = false;
    DropIgnoredPairs(c);
    // The last collider fills the gap: removing index 2 of 5 moves index 4 to 2. If `c` is itself
    // last it is written onto its own place, which is why its worldIndex is cleared only
    // afterwards.
    Collider* last = colliders_.back();
    colliders_[c.worldIndex] = last;
    last->worldIndex = c.worldIndex;
    colliders_.pop_back();
    c.worldIndex = -1;
    c.syncedVersion = ~0ull;
    // An emptied world forgets its frame, so the next Prepare syncs again even within the same
    // frame.
    if (colliders_.empty()) syncedFrame_ = ~0ull;
}

void PhysicsWorld::MarkChanged(Collider& c) {
    staticChanges_ += c.isStatic();
    // The search keeps a collider queued once, so several reshapes before the next Prepare cost
    // one build.
    if (std::find(pending_.begin(), pending_.end(), &c) == pending_.end()) pending_.push_back(&c);
}

// Serves first builds and reshapes alike, told apart by gridSlot. Bullet's box is renewed at once
// here, not put off through staleAabbs_ as in Follow.
void PhysicsWorld::Rebuild(Collider& c) {
    c.Rebuild();
    if (c.gridSlot < 0)
        grid_.Insert(c, c.bounds());
    else
        grid_.Update(c, c.bounds());
    if (InBullet(c)) bullet_->world.updateSingleAabb(c.collisionObject());
}

// When Collider::Follow returns false the collider is rebuilt in full. Otherwise the grid gets the
// new box now and Bullet's waits for FlushAabbs; the flag keeps it from being listed twice,
// however many frames pass between sweeps.
void PhysicsWorld::Follow(Collider& c) {
    staticChanges_ += c.isStatic();
    if (!c.Follow()) {
        Rebuild(c);
        return;
    }
    grid_.Update(c, c.bounds());
    if (InBullet(c) && !c.aabbStale) {
        c.aabbStale = true;
        staleAabbs_.push_back(&c);
    }
}

void PhysicsWorld::Prepare() {
    if (syncedFrame_ != Time::frameCount()) SyncTransforms();
    if (pending_.empty()) return;
    // Taken before the queue is cleared. Of 100 colliders, 26 built at once bring on the full
    // relayout (104 > 100) and 25 do not.
    const size_t built = pending_.size();
    for (Collider* c : pending_) Rebuild(*c);
    pending_.clear();
    // Many new colliders at once (a scene load, a wave): rebalance the tree, lay the grid
    // out anew. Split top down to small groups: Bullet's default pairs up groups of 128
    // bottom up, which costs tens of milliseconds for a few thousand colliders. (Its
    // queries never move proxies between the tree's two sets: all are in the first.)
    if (built * 4 > colliders_.size() && built > 16) {
        bullet_->broadphase.m_sets[0].optimizeTopDown(kBottomUpLeaves);
        bullet_->broadphase.m_sets[1].optimizeTopDown(kBottomUpLeaves);
        // Must follow the build loop, since it reads every collider's bounds.
        grid_.Rebuild(colliders_);
    } else if (grid_.NeedsRebuild()) {
        grid_.Rebuild(colliders_);
    }
}

// Called directly, this compares versions again even if the frame has already synced; only Prepare
// checks the frame.
void PhysicsWorld::SyncTransforms() {
    syncedFrame_ = Time::frameCount();
    for (Collider* c : colliders_)
        // Those waiting to be built (joined again after leaving, too) are built where they are.
        if (c->syncedVersion != c->gameObject()->transformVersion() && c->gridSlot >= 0) Follow(*c);
}

// The first failed test decides. Plain field checks come before the pair lookup and the tree
// tests, and a mask of kAll avoids reading the game object.
bool PhysicsWorld::Accepts(const CastFilter& f, const Collider& c) const {
    if (&c == f.castBy) return false;
    if (c.isTrigger && !f.hitTriggers) return false;
    if (f.layerMask != LayerMask::kAll && !LayerMask::Contains(f.layerMask, c.gameObject()->layer))
        return false;
    if (f.castBy && !ignoredPairs_.empty() && IsIgnored(*f.castBy, c)) return false;
    if (f.skipTree && c.transform().IsChildOf(*f.skipTree)) return false;
    if (f.lookedAt && c.transform().IsChildOf(*f.lookedAt)) return false;
    return true;
}

template <class Hit>
void PhysicsWorld::CastRay(Vec3 origin, Vec3 dir, float maxDistance, const CastFilter& filter, Hit&& hit,
                           RayGrid::Which which) {
    // Changes only on an accepted hit, so a miss or a rejected collider leaves the walk as long as
    // it was.
    float reach = maxDistance;
    grid_.Cast(
        origin, dir, maxDistance,
        [&](Collider& c, float limit) {
            float t;
            Vec3 n;
            // The shape first: in a crowd most colliders under a ray are missed or hold its
            // origin, and the shape test reads only the collider, not its object.
            if (ShapeQueries::Ray(c.worldShape(), origin, dir, limit, t, n) && Accepts(filter, c))
                reach = hit(c, t, n);
            return reach;
        },
        which);
}

bool PhysicsWorld::StartCast(Vec3 direction, float& maxDistance, Vec3& dir) {
    dir = UnitOrZero(direction);
    // Written as a negation so that NaN is turned down as well. The cap below keeps the end point
    // of an infinite cast finite.
    if (dir == Vec3(0, 0, 0) || !(maxDistance >= 0)) return false;
    maxDistance = std::min(maxDistance, 100000.0f);
    Prepare();
    return true;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, const CastFilter& filter,
                           RaycastHit& hit) {
    Vec3 dir;
    if (!StartCast(direction, maxDistance, dir)) return false;
    bool found = false;
    CastRay(origin, dir, maxDistance, filter, [&](Collider& c, float t, Vec3 n) {
        const RaycastHit h{origin + dir * t, n, t, &c};
        // The grid widens the returned distance slightly, so a tie or a hit just beyond the
        // nearest can still arrive; Earlier settles both.
        if (!found || Earlier(h, hit)) hit = h, found = true;
        return hit.distance;  // nothing beyond the nearest hit can win
    });
    return found;
}

bool PhysicsWorld::AnyHit(Vec3 origin, Vec3 direction, float maxDistance, const CastFilter& filter,
                          RaycastHit& hit) {
    Vec3 dir;
    if (!StartCast(direction, maxDistance, dir)) return false;
    bool found = false;
    auto first = [&](Collider& c, float t, Vec3 n) {
        hit = RaycastHit{origin + dir * t, n, t, &c};
        found = true;
        return -1.0f;  // ends the walk
    };
    // A few walls stand behind most crowded lines of sight, and they are cheap to test.
    CastRay(origin, dir, maxDistance, filter, first, RayGrid::Which::Static);
    // Skipped after a static hit, or a moving collider could overwrite `hit`.
    if (!found) CastRay(origin, dir, maxDistance, filter, first, RayGrid::Which::Moving);
    return found;
}

size_t PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, const CastFilter& filter,
                                std::vector<RaycastHit>& out) {
    out.clear();
    Vec3 dir;
    if (!StartCast(direction, maxDistance, dir)) return 0;
    CastRay(origin, dir, maxDistance, filter, [&](Collider& c, float t, Vec3 n) {
        out.push_back(RaycastHit{origin + dir * t, n, t, &c});
        // Never narrows the walk, so every accepted collider along the ray is gathered.
        return maxDistance;
    });
    // Cells come nearest first, but hits inside one cell come in list order.
    std::sort(out.begin(), out.end(), Earlier);
    return out.size();
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                              const CastFilter& filter, RaycastHit& hit) {
    Vec3 dir;
    if (!(radius >= 0) || !StartCast(direction, maxDistance, dir)) return false;
    // A sphere already touching something at the start is reported there (distance 0);
    // Bullet's sweep cannot say which way is out of it.
    std::vector<Collider*>& touching = overlapScratch_;
    OverlapSphere(origin, radius, filter, touching);
    if (!touching.empty()) {
        // The front one is the collider that joined first, not the nearest. The normal simply
        // faces back along the cast.
        hit = RaycastHit{ShapeQueries::ClosestPoint(touching.front()->worldShape(), origin), -dir, 0,
                         touching.front()};
        return true;
    }
    btSphereShape sphere(std::max(radius, 1e-4f));
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    SweepFilter cb(*this, filter, from, to);
    const Vec3 end = origin + dir * maxDistance;
    // The region covers the whole path: from the origin 10 along x with radius 0.5, it spans x
    // from -0.75 to 10.75.
    bullet(Grown(Bounds{glm::min(origin, end), glm::max(origin, end)}, radius))
        .convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                         btTransform(btQuaternion::getIdentity(), to), cb);
    if (!cb.hasHit()) return false;
    hit.collider = static_cast<Collider*>(cb.m_hitCollisionObject->getUserPointer());
    // The fraction runs from 0 to 1 over the path, so 0.25 of a 40 m sweep is 10 m. It measures
    // the travel of the sphere's centre, not the distance to hit.point.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = UnitOrZero(FromBt(cb.m_hitNormalWorld));
    return true;
}

void PhysicsWorld::OverlapSphere(Vec3 center, float radius, const CastFilter& filter,
                                 std::vector<Collider*>& out) {
    out.clear();
    if (!(radius >= 0)) return;
    // Called for its effect: it admits the colliders nearby and refreshes the boxes that aabbTest
    // reads next.
    bullet(Grown(Bounds{center, center}, radius));
    OverlapVisitor visitor(*this, filter, center, radius, out);
    bullet_->broadphase.aabbTest(ToBt(center - Vec3(radius)), ToBt(center + Vec3(radius)), visitor);
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->joinOrder < b->joinOrder; });
}

// A negative `by` counts as 0, so the box never shrinks.
Bounds PhysicsWorld::Grown(const Bounds& box, float by) {
    const Vec3 grow(std::max(by, 0.0f) + kRegionSlack);
    return Bounds{box.min - grow, box.max + grow};
}

// The smaller id goes first: ids 7 and 3 give {3, 7} in either order, so ignoring works both ways.
PhysicsWorld::PairKey PhysicsWorld::KeyOf(const Collider& a, const Collider& b) {
    const uint64_t x = a.InstanceId(), y = b.InstanceId();
    return {std::min(x, y), std::max(x, y)};
}

// The set answers lookups; the list keeps the pointers by which a leaving collider's pairs are
// found, so both must change together. Outsiders are refused because Remove is what clears pairs,
// and theirs would linger.
void PhysicsWorld::SetIgnored(const Collider& a, const Collider& b, bool ignore) {
    if (&a == &b || a.worldIndex < 0 || b.worldIndex < 0) return;
    const PairKey key = KeyOf(a, b);
    if (ignore) {
        if (ignoredPairs_.insert(key).second) ignoredList_.emplace_back(&a, &b);
    } else if (ignoredPairs_.erase(key)) {
        std::erase_if(ignoredList_, [&](const auto& p) {
            return (p.first == &a && p.second == &b) || (p.first == &b && p.second == &a);
        });
    }
}

bool PhysicsWorld::IsIgnored(const Collider& a, const Collider& b) const {
    return ignoredPairs_.count(KeyOf(a, b)) != 0;
}

// Both colliders must still be alive, as KeyOf reads their ids. The predicate also erases the key
// from the set, keeping the two in step.
void PhysicsWorld::DropIgnoredPairs(Collider& c) {
    if (ignoredList_.empty()) return;
    std::erase_if(ignoredList_, [&](const auto& p) {
        if (p.first != &c && p.second != &c) return false;
        ignoredPairs_.erase(KeyOf(*p.first, *p.second));
        return true;
    });
}
