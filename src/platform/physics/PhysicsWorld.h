#pragma once
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/math/MathTypes.h"
#include "platform/physics/RayGrid.h"
#include "platform/physics/RaycastHit.h"

class Collider;
class CharacterController;
class Transform;
class btCollisionWorld;
class btConvexShape;
struct BulletParts;

// Settings of one cast, shared by every query.
struct CastFilter {
    uint32_t layerMask = 0xFFFFFFFFu;
    bool hitTriggers = false;
    const Collider* castBy = nullptr;
    const Transform* skipTree = nullptr;  // colliders on this object or under it are skipped
    const Transform* lookedAt = nullptr;  // the same, for what a sight line looks at
};

// The collision world of one engine: every enabled collider of the live scenes, a ray
// grid over them, a Bullet broadphase over those a sweep or an overlap has come near
// (it takes a collider the first time one does), and the queries behind Physics and
// CharacterController.
//
// Colliders join when enabled and leave when disabled or destroyed. Moved colliders are
// found by their object's transform version: the world compares versions in the engine's
// systems step, after the navigation crowd has moved its agents (also at the first query
// of a frame that has not synced yet, and on SyncTransforms), and moves only the changed
// ones (their shapes keep their size). Colliders that joined or were reshaped are built
// before the next query, whatever the frame.
class PhysicsWorld final : public EngineService {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world of the current engine (made on first use; a new engine gets a new world).
    static PhysicsWorld& Get();

    Stage StepStage() const override { return Stage::Sync; }
    // Moved colliders, and those that joined: a wave spawned in one frame is built in the
    // next frame's step, not by whichever query happens to come first.
    void SystemsStep() override {
        SyncTransforms();
        Prepare();
    }

    void Add(Collider& c);
    void Remove(Collider& c);
    void MarkChanged(Collider& c);
    // Rebuilds one collider from its transform now (a controller that moved itself).
    void Refresh(Collider& c) { Rebuild(c); }
    size_t ColliderCount() const { return colliders_.size(); }
    // Enabled colliders in the order they joined.
    const std::vector<Collider*>& Colliders() const { return colliders_; }

    // Applies pending builds, and once per frame picks up moved colliders.
    void Prepare();
    void SyncTransforms();

    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, const CastFilter& filter, RaycastHit& hit);
    size_t RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, const CastFilter& filter,
                      std::vector<RaycastHit>& out);
    // Whether the ray meets anything within maxDistance: `hit` is the first collider found,
    // not the nearest. Level geometry (static colliders) is tried before the rest.
    bool AnyHit(Vec3 origin, Vec3 direction, float maxDistance, const CastFilter& filter, RaycastHit& hit);
    bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, const CastFilter& filter,
                    RaycastHit& hit);
    void OverlapSphere(Vec3 center, float radius, const CastFilter& filter, std::vector<Collider*>& out);

    void SetIgnored(const Collider& a, const Collider& b, bool ignore);
    bool IsIgnored(const Collider& a, const Collider& b) const;
    // Whether a cast with `filter` may hit `c` (layer, trigger, castBy, ignored pairs and
    // the skipped tree).
    bool Accepts(const CastFilter& filter, const Collider& c) const;

    // Bullet's world for a sweep or an overlap within `region`: every collider there is
    // in it, and its broadphase is up to date with moved colliders.
    btCollisionWorld& bullet(const Bounds& region);
    // Takes `c` into Bullet now (a controller sweeping its own shape).
    void Admit(Collider& c);
    // Bumped whenever a static collider (level geometry) joins, leaves, moves or reshapes.
    uint64_t staticChanges() const { return staticChanges_; }
    // Whether a collider that is not static, outside `self`'s tree and accepted by
    // `filter`, has its box within `region`.
    bool AnyMovingWithin(const Bounds& region, const CastFilter& filter, const Transform& self);
    // `box` grown by `by` on every side and a little more, for bullet()'s region.
    static Bounds Grown(const Bounds& box, float by);

private:
    using PairKey = std::pair<uint64_t, uint64_t>;
    struct PairHash {
        size_t operator()(const PairKey& k) const {
            return std::hash<uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
        }
    };
    static PairKey KeyOf(const Collider& a, const Collider& b);
    static bool InBullet(const Collider& c);
    void DropIgnoredPairs(Collider& c);
    void Rebuild(Collider& c);
    void Follow(Collider& c);
    // Hands Bullet's broadphase the boxes of colliders moved since it last had them.
    void FlushAabbs();
    // The start of every cast: `dir` the unit direction, `maxDistance` capped, colliders
    // brought up to date; false (nothing to cast) for no direction or a bad reach.
    bool StartCast(Vec3 direction, float& maxDistance, Vec3& dir);
    // Calls hit(collider, distance, normal) for each accepted collider the ray enters;
    // hit returns how far along the ray later hits are still wanted.
    template <class Hit>
    void CastRay(Vec3 origin, Vec3 dir, float maxDistance, const CastFilter& filter, Hit&& hit,
                 RayGrid::Which which = RayGrid::Which::All);

    std::unique_ptr<BulletParts> bullet_;
    RayGrid grid_;                      // rays; Bullet's broadphase serves sweeps and overlaps
    std::vector<Collider*> colliders_;  // in join order; Collider::worldIndex indexes it
    std::vector<Collider*> pending_;    // joined or reshaped, not built yet
    // Moved; Bullet (sweeps, overlaps) gets their placements and boxes before its next use,
    // so frames with rays alone do not pay for it.
    std::vector<Collider*> staleAabbs_;
    std::unordered_set<PairKey, PairHash> ignoredPairs_;
    std::vector<std::pair<const Collider*, const Collider*>> ignoredList_;  // for cleanup
    std::vector<Collider*> overlapScratch_;
    uint64_t syncedFrame_ = ~0ull;
    uint64_t joinCounter_ = 0;
    uint64_t staticChanges_ = 0;
};
