#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

class Collider;
class Transform;

// Collision queries against the current engine's colliders (see PhysicsWorld).
//
// Common rules:
// - `direction` need not be unit length; a zero direction hits nothing. Distances are in
//   metres; an infinite maxDistance is capped at Physics::MaxCastDistance.
// - Only colliders whose object's layer is in `layerMask` are considered; triggers only
//   when `hitTriggers`.
// - A ray that starts inside a collider does not hit that collider. A sphere cast that
//   starts overlapping a collider reports it at distance 0 (normal against the cast).
// - `castBy`: the collider a cast is made on behalf of (a character's own capsule). The
//   cast skips that collider and every collider ignored against it (IgnoreCollision).
//   Leave it null for casts that must hit everything, such as a player's shot.
class Physics {
public:
    static constexpr float kMaxCastDistance = 100000.0f;

    // Nearest hit along the ray.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = INFINITY,
                        uint32_t layerMask = LayerMask::kAll, bool hitTriggers = false,
                        const Collider* castBy = nullptr);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = INFINITY,
                        uint32_t layerMask = LayerMask::kAll, bool hitTriggers = false);

    // Nearest hit on a collider outside `skip` and everything under it (a character's own
    // body parts): the first hit in RaycastAll's order that is not on that tree.
    static bool RaycastSkipping(const Transform& skip, Vec3 origin, Vec3 direction, RaycastHit& hit,
                                float maxDistance = INFINITY, uint32_t layerMask = LayerMask::kAll,
                                bool hitTriggers = false);

    // What decides whether `viewer` sees `target` along the ray: true with `hit` on the
    // first thing found in the way (not the nearest; level geometry is tried first), else
    // true with `hit` where the ray enters `body` (a collider of the target, when given and
    // met), else false. Colliders of the viewer's and the target's trees are never in the
    // way; the line ends where it enters `body`, or at maxDistance.
    static bool SightLine(const Transform& viewer, const Transform& target, const Collider* body, Vec3 origin,
                          Vec3 direction, RaycastHit& hit, float maxDistance,
                          uint32_t layerMask = LayerMask::kAll);

    // Every collider the ray crosses, one hit each (where the ray enters it), ordered
    // nearest first; equal distances keep the order the colliders were enabled in. This
    // is the order callers walk ("the first hit in the returned order decides").
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = INFINITY,
                                              uint32_t layerMask = LayerMask::kAll, bool hitTriggers = false,
                                              const Collider* castBy = nullptr);
    // As RaycastAll, into `out` (cleared first; its storage is reused). Returns the count.
    static size_t RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& out,
                             float maxDistance = INFINITY, uint32_t layerMask = LayerMask::kAll,
                             bool hitTriggers = false, const Collider* castBy = nullptr);

    // Sweeps a sphere of `radius` from `origin` along `direction`; nearest hit.
    static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                           float maxDistance = INFINITY, uint32_t layerMask = LayerMask::kAll,
                           bool hitTriggers = false, const Collider* castBy = nullptr);

    // Nearest hit on the segment start-end (true when something is in between).
    static bool Linecast(Vec3 start, Vec3 end, RaycastHit& hit, uint32_t layerMask = LayerMask::kAll,
                         bool hitTriggers = false, const Collider* castBy = nullptr);
    static bool Linecast(Vec3 start, Vec3 end, uint32_t layerMask = LayerMask::kAll,
                         bool hitTriggers = false);

    // Colliders touching or inside the sphere, in the order they were enabled.
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                                uint32_t layerMask = LayerMask::kAll,
                                                bool hitTriggers = false);

    // Switches collisions between two colliders off (or back on): a CharacterController
    // passes through the other one, and casts made on behalf of either (`castBy`) skip
    // the other. Both must be enabled; the setting ends when either is disabled or destroyed.
    static void IgnoreCollision(const Collider* a, const Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);

    // Picks up moved colliders now. The engine does this once a frame, before the
    // updates; call it after moving colliders when a later query in the same frame must
    // see them where they are now.
    static void SyncTransforms();
};
