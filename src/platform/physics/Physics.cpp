/*
 * Static entry points that pack their arguments into a filter and pass the query to the current
 * engine's PhysicsWorld. The overloads without a `hit` parameter call the fuller ones with a local
 * that is thrown away, and Linecast turns a segment into a ray. SightLine does more: it tests one
 * body directly, then asks the world about what lies in front of it.
 */
#include "platform/physics/Physics.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeQueries.h"

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      bool hitTriggers, const Collider* castBy) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, {layerMask, hitTriggers, castBy}, hit);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, bool hitTriggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

// Skips by object tree rather than by `castBy`, which stays null, so IgnoreCollision pairs play no
// part here.
bool Physics::RaycastSkipping(const Transform& skip, Vec3 origin, Vec3 direction, RaycastHit& hit,
                              float maxDistance, uint32_t layerMask, bool hitTriggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance,
                                       {layerMask, hitTriggers, nullptr, &skip}, hit);
}

// The body is tested first because its entry point shortens the search for obstacles. With
// maxDistance 50 and the body entered at 12, only the first 12 metres are searched, so a wall at
// 20 does not count.
bool Physics::SightLine(const Transform& viewer, const Transform& target, const Collider* body, Vec3 origin,
                        Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Prepare();  // the body where it is this frame
    // Unit length makes `t` a distance in metres, as `origin + dir * t` and the new maxDistance
    // need. A near-zero direction becomes zero instead of being divided by its tiny length.
    const Vec3 dir = glm::length(direction) > 1e-12f ? glm::normalize(direction) : Vec3(0, 0, 0);
    RaycastHit entry;
    float t;
    Vec3 normal;
    // This test bypasses the world's filter, so membership, trigger and layer are checked by hand.
    // `t` and `normal` are read only if the whole chain, ending in the ray test, is true.
    const bool meetsBody = body && body->worldIndex >= 0 && !body->isTrigger &&
                           LayerMask::Contains(layerMask, body->gameObject()->layer) &&
                           ShapeQueries::Ray(body->worldShape(), origin, dir, maxDistance, t, normal);
    if (meetsBody) {
        entry = RaycastHit{origin + dir * t, normal, t, const_cast<Collider*>(body)};
        maxDistance = t;
    }
    // Triggers never block sight. Both trees are left out, so the target's other colliders cannot
    // hide `body`.
    if (world.AnyHit(origin, dir, maxDistance, {layerMask, false, nullptr, &viewer, &target}, hit))
        return true;
    if (meetsBody) hit = entry;
    return meetsBody;
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            uint32_t layerMask, bool hitTriggers, const Collider* castBy) {
    std::vector<RaycastHit> out;
    RaycastAll(origin, direction, out, maxDistance, layerMask, hitTriggers, castBy);
    return out;
}

size_t Physics::RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& out, float maxDistance,
                           uint32_t layerMask, bool hitTriggers, const Collider* castBy) {
    return PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, {layerMask, hitTriggers, castBy},
                                          out);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask, bool hitTriggers, const Collider* castBy) {
    return PhysicsWorld::Get().SphereCast(origin, radius, direction, maxDistance,
                                          {layerMask, hitTriggers, castBy}, hit);
}

// The segment's length is the cast's limit: from (0, 0, 0) to (3, 0, 4) casts 5 metres. Equal end
// points give a zero direction, which hits nothing.
bool Physics::Linecast(Vec3 start, Vec3 end, RaycastHit& hit, uint32_t layerMask, bool hitTriggers,
                       const Collider* castBy) {
    const Vec3 d = end - start;
    return Raycast(start, d, hit, glm::length(d), layerMask, hitTriggers, castBy);
}

bool Physics::Linecast(Vec3 start, Vec3 end, uint32_t layerMask, bool hitTriggers) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, hitTriggers);
}

// There is no `castBy` here, so colliders ignored against some character are still reported.
std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                              bool hitTriggers) {
    std::vector<Collider*> out;
    PhysicsWorld::Get().OverlapSphere(center, radius, {layerMask, hitTriggers, nullptr}, out);
    return out;
}

// A null on either side makes this a no-op, and GetIgnoreCollision then answers false.
void Physics::IgnoreCollision(const Collider* a, const Collider* b, bool ignore) {
    if (a && b) PhysicsWorld::Get().SetIgnored(*a, *b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    return a && b && PhysicsWorld::Get().IsIgnored(*a, *b);
}

void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }
