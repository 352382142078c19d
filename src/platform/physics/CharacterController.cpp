#include "platform/physics/CharacterController.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Math.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"

SNIPER_COMPONENT(CharacterController)

namespace {
constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;

btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
Collider* ColliderOf(const btBroadphaseProxy* proxy) {
    return static_cast<Collider*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
}

// What blocks a controller: the world's filter plus "not part of my own object tree".
struct Blockers {
    const PhysicsWorld& world;
    CastFilter filter;
    const Transform& self;
    bool Blocks(const btBroadphaseProxy* proxy) const {
        const Collider* c = ColliderOf(proxy);
        return world.Accepts(filter, *c) && !c->transform().IsChildOf(self);
    }
};

class SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const Blockers& blockers, const btVector3& from, const btVector3& to, Vec3 dir)
        : ClosestConvexResultCallback(from, to), blockers_(blockers), dir_(dir) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return blockers_.Blocks(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Surfaces we are leaving do not stop us.
        if (normalInWorldSpace && glm::dot(FromBt(r.m_hitNormalLocal), dir_) > -1e-4f) return 1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

private:
    const Blockers& blockers_;
    Vec3 dir_;
};

class ContactCallback final : public btCollisionWorld::ContactResultCallback {
public:
    ContactCallback(const Blockers& blockers, const btCollisionObject* self)
        : blockers_(blockers), self_(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return blockers_.Blocks(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = cp.getDistance();
        if (d < deepest) {
            deepest = d;
            // The normal points from the second object toward the first.
            push = FromBt(cp.m_normalWorldOnB) * (w0->getCollisionObject() == self_ ? 1.0f : -1.0f);
        }
        return 0;
    }
    float deepest = -1e-4f;
    Vec3 push{0, 0, 0};

private:
    const Blockers& blockers_;
    const btCollisionObject* self_;
};

struct SweepResult {
    bool hit = false;
    float distance = 0;  // free travel, already backed off by the skin
    Vec3 normal{0, 1, 0};
};
}  // namespace

// Moving one capsule through the world, one sweep at a time.
class CapsuleMover {
public:
    CapsuleMover(CharacterController& cc, PhysicsWorld& world, const Blockers& blockers)
        : cc_(cc), world_(world), blockers_(blockers), object_(*cc.collisionObject()) {}

    SweepResult Sweep(Vec3 from, Vec3 dir, float distance) const {
        SweepResult r;
        if (distance <= 1e-6f) return r;
        const btVector3 a = ToBt(from), b = ToBt(from + dir * distance);
        SweepCallback cb(blockers_, a, b, dir);
        const Vec3 to = from + dir * distance;
        world_.bullet(Around(glm::min(from, to), glm::max(from, to)))
            .convexSweepTest(cc_.bulletShape(), btTransform(btQuaternion::getIdentity(), a),
                             btTransform(btQuaternion::getIdentity(), b), cb);
        if (!cb.hasHit()) {
            r.distance = distance;
            return r;
        }
        r.hit = true;
        r.normal = Math::Normalize(FromBt(cb.m_hitNormalWorld));
        const float facing = std::max(0.2f, -glm::dot(dir, r.normal));
        r.distance = std::max(0.0f, cb.m_closestHitFraction * distance - cc_.skinWidth / facing);
        return r;
    }

    // Pushes the capsule out of anything it sinks into (after teleports, moved walls).
    Vec3 Depenetrate(Vec3 pos) {
        for (int i = 0; i < kDepenetrationIterations; ++i) {
            object_.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
            ContactCallback cb(blockers_, &object_);
            world_.bullet(Around(pos, pos)).contactTest(&object_, cb);
            if (cb.deepest >= -1e-4f) break;
            pos += cb.push * (-cb.deepest + cc_.skinWidth * 0.5f);
        }
        return pos;
    }

    // Slides along what it meets; walls steeper than the slope limit count as vertical.
    Vec3 Slide(Vec3 pos, Vec3 motion, float minWalkableY, uint32_t& flags) const {
        const Vec3 wanted = motion;
        for (int i = 0; i < kSlideIterations; ++i) {
            const float len = glm::length(motion);
            if (len < 1e-5f) break;
            const Vec3 dir = motion / len;
            const SweepResult r = Sweep(pos, dir, len);
            pos += dir * r.distance;
            if (!r.hit) break;
            flags |= CollisionSides;
            Vec3 n = r.normal;
            if (n.y < minWalkableY) n = Math::Normalize(Vec3(n.x, 0, n.z));
            motion = dir * (len - r.distance);
            motion -= n * glm::dot(motion, n);
            if (glm::dot(motion, wanted) <= 0) break;  // would turn back: stop in the corner
        }
        return pos;
    }

private:
    // The region the capsule covers with its centre anywhere in [lo, hi].
    Bounds Around(Vec3 lo, Vec3 hi) const {
        const Vec3 reach(cc_.radius(), std::max(cc_.radius(), cc_.height() * 0.5f), cc_.radius());
        return PhysicsWorld::Grown(Bounds{lo - reach, hi + reach}, cc_.skinWidth);
    }

    CharacterController& cc_;
    PhysicsWorld& world_;
    const Blockers& blockers_;
    btCollisionObject& object_;
};

void CharacterController::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeChanged();
}

void CharacterController::SetHeight(float height) {
    height_ = height;
    MarkShapeChanged();
}

void CharacterController::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("radius", radius_);
    v.Field("height", height_);
    v.Field("stepOffset", stepOffset);
    v.Field("slopeLimit", slopeLimit);
    v.Field("skinWidth", skinWidth);
    v.Field("collisionMask", collisionMask);
}

void CharacterController::ComputeShape(WorldShape& out) const {
    // Always upright and unscaled: the player's body does not tilt with its object.
    out.kind = WorldShape::Kind::Capsule;
    out.axis = 1;
    out.center = transform().TransformPoint(center_);
    out.rotation = Quat(1, 0, 0, 0);
    out.radius = radius_;
    const float half = std::max(0.0f, height_ * 0.5f - radius_);
    out.halfHeight = half;
    out.a = out.center - Vec3(0, half, 0);
    out.b = out.center + Vec3(0, half, 0);
}

bool CharacterController::StillAtRest(PhysicsWorld& world, Vec3 motion, const CastFilter& filter) const {
    if (!grounded_ || motion.y > 0 || motion.x * motion.x + motion.z * motion.z > 1e-10f) return false;
    if (rest_.position != transform().position() || rest_.statics != world.staticChanges() ||
        rest_.radius != radius_ || rest_.height != height_ || rest_.center != center_)
        return false;
    // The ground snap reaches a step below the feet; anything moving within that could
    // push or carry the capsule.
    const Vec3 c = worldShape().center;
    const Vec3 reach(radius_, std::max(radius_, height_ * 0.5f), radius_);
    const Bounds around{c - reach - Vec3(0, std::max(stepOffset, 2 * skinWidth), 0), c + reach};
    return !world.AnyMovingWithin(PhysicsWorld::Grown(around, skinWidth), filter, transform());
}

uint32_t CharacterController::Move(Vec3 motion) {
    Transform& t = transform();
    if (worldIndex < 0) {  // disabled: nothing to collide with
        t.SetPosition(t.position() + motion);
        return flags_ = CollisionNone;
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Prepare();
    const CastFilter filter{static_cast<uint32_t>(collisionMask), false, this};
    if (StillAtRest(world, motion, filter)) {
        velocity_ = Vec3(0, 0, 0);
        return flags_;
    }
    world.Refresh(*this);  // our own placement now, whatever moved us since
    world.Admit(*this);    // our own object sweeps and touches
    const Blockers blockers{world, filter, t};
    CapsuleMover mover(*this, world, blockers);
    const float minWalkableY = std::cos(slopeLimit * Math::kDeg2Rad);
    const Vec3 start = worldShape().center;
    uint32_t flags = CollisionNone;

    // 1. Out of anything we are stuck in.
    Vec3 pos = mover.Depenetrate(start);
    // 2. Up: the rising part of the motion, plus a step height when walking on ground.
    const Vec3 horizontal(motion.x, 0, motion.z);
    const bool walking = grounded_ && glm::length(horizontal) > 1e-5f;
    const float rise = std::max(motion.y, 0.0f);
    const SweepResult up = mover.Sweep(pos, Vec3(0, 1, 0), rise + (walking ? stepOffset : 0));
    pos.y += up.distance;
    if (up.hit && up.distance < rise) flags |= CollisionAbove;
    const float stepped = std::max(0.0f, up.distance - rise);
    // 3. Across, sliding along walls.
    pos = mover.Slide(pos, horizontal, minWalkableY, flags);
    // 4. Down: the falling part, the step taken, and a little more to stay on the ground.
    const float fall = std::max(-motion.y, 0.0f) + stepped;
    const float snap = grounded_ ? std::max(stepOffset, 2 * skinWidth) : 2 * skinWidth;
    const SweepResult down = mover.Sweep(pos, Vec3(0, -1, 0), fall + snap);
    grounded_ = false;
    groundNormal_ = Vec3(0, 1, 0);
    if (down.hit) {
        pos.y -= down.distance;
        if (down.normal.y >= minWalkableY) {
            grounded_ = true;
            groundNormal_ = down.normal;
            flags |= CollisionBelow;
        } else {
            flags |= CollisionSides;  // too steep to stand on
        }
    } else {
        pos.y -= fall;
    }

    t.SetPosition(t.position() + (pos - start));
    world.Refresh(*this);
    rest_ = Rest{t.position(), world.staticChanges(), radius_, height_, center_};
    const float dt = Time::deltaTime();
    velocity_ = dt > 0 ? (pos - start) / dt : Vec3(0, 0, 0);
    return flags_ = flags;
}
