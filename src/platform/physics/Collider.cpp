/*
 * Keeps a collider's world-space shape, and its Bullet object once there is one, in step with the
 * owning object's transform. Rebuild works the shape out anew and replaces the Bullet shape if the
 * size changed. Follow is the cheaper path for moved objects: it tries Translate, then a full
 * ComputeShape, and leaves Bullet's placement to a later PlaceBullet. Both paths record the
 * transform version they used in `syncedVersion`. Setters only raise `resized_` and notify the
 * world, so the new size shows after the next Rebuild.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
// btQuaternion takes w last, while Quat's own constructor takes it first.
btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }

// The tolerance is relative: 2.0 and 2.00001 match (the limit is 0.00002), but zero matches only
// zero.
bool Near(float x, float y) { return std::abs(x - y) <= 1e-5f * std::max(std::abs(x), std::abs(y)); }

// Whether `next` still fits the Bullet shape made for `built`. Within rounding: the scale
// read back from a turned object's matrix wobbles in the last bits with every turn, and a
// character turning as it walks keeps its shape.
bool SameSize(const WorldShape& next, const Collider::BuiltSize& built) {
    if (next.kind != built.kind || !Near(next.radius, built.radius)) return false;
    if (next.kind == WorldShape::Kind::Box)
        return Near(next.halfExtents.x, built.halfExtents.x) &&
               Near(next.halfExtents.y, built.halfExtents.y) && Near(next.halfExtents.z, built.halfExtents.z);
    if (next.kind == WorldShape::Kind::Capsule)
        return next.axis == built.axis && Near(next.halfHeight, built.halfHeight);
    // A sphere has no size but its radius, compared above.
    return true;
}

std::unique_ptr<btConvexShape> MakeBulletShape(const Collider::BuiltSize& s) {
    switch (s.kind) {
        case WorldShape::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
            // Bullet's default margin eats into thin boxes (ground plates).
            const float thinnest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
            // A half extent of 0.5 gets the full 0.01 margin, a plate of 0.004 only 0.002; the
            // outer max keeps the margin from going negative.
            box->setMargin(std::max(0.0f, std::min(0.01f, thinnest * 0.5f)));
            return box;
        }
        case WorldShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case WorldShape::Kind::Capsule: {
            // Bullet wants the length between the cap centres, not the full height: radius 0.4 and
            // halfHeight 0.5 give 1.0 here for a capsule 1.8 tall.
            const float cylinder = 2 * s.halfHeight;
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
            return std::make_unique<btCapsuleShape>(s.radius, cylinder);
        }
    }
    return nullptr;
}
// The box around a world shape, as Bullet's own shapes bound themselves (a capsule more
// tightly): worked out here, so a moved collider need not be placed in Bullet first.
Bounds BoundsOf(const WorldShape& s) {
    switch (s.kind) {
        case WorldShape::Kind::Box: {
            // Sums how far each turned half axis reaches along the world axes: a unit half-extent
            // box turned 45 degrees about Y reaches about 1.41 in x and z. Relies on `basis`,
            // which Place fills for boxes.
            const Vec3 e = glm::abs(s.basis[0]) * s.halfExtents.x + glm::abs(s.basis[1]) * s.halfExtents.y +
                           glm::abs(s.basis[2]) * s.halfExtents.z;
            return Bounds{s.center - e, s.center + e};
        }
        case WorldShape::Kind::Sphere:
            return Bounds{s.center - Vec3(s.radius), s.center + Vec3(s.radius)};
        case WorldShape::Kind::Capsule:
            return Bounds{glm::min(s.a, s.b) - Vec3(s.radius), glm::max(s.a, s.b) + Vec3(s.radius)};
    }
    return Bounds{s.center, s.center};
}
}  // namespace

Collider::Collider() = default;

Collider::Collider(const Collider& other)
    : Component(other), isTrigger(other.isTrigger), center_(other.center_), static_(other.static_) {}

// The derived part is already gone here, so Remove must not lead to ComputeShape. The Bullet
// object and shape are members and still exist until this body ends.
Collider::~Collider() {
    if (world_ && worldIndex >= 0) world_->Remove(*this);
}

void Collider::SetCenter(Vec3 localCenter) {
    center_ = localCenter;
    MarkShapeChanged();
}

Bounds Collider::bounds() const {
    // Before the first Rebuild this is an empty box at the default centre, the origin.
    if (!shaped_) return Bounds{shape_.center, shape_.center};
    return BoundsOf(shape_);
}

btConvexShape* Collider::bulletShape() const { return btShape_.get(); }

void Collider::OnEnable() {
    world_ = &PhysicsWorld::Get();
    world_->Add(*this);
}

void Collider::OnDisable() {
    if (world_ && worldIndex >= 0) world_->Remove(*this);
}

void Collider::Fields(FieldVisitor& v) {
    v.Field("isTrigger", isTrigger);
    v.Field("center", center_);
    v.Field("static", static_);
}

// The flag is set outside a world too, so a change made while disabled is not lost. It also blocks
// Translate, whose stored offset would be wrong after SetCenter.
void Collider::MarkShapeChanged() {
    resized_ = true;
    if (world_ && worldIndex >= 0) world_->MarkChanged(*this);
}

void Collider::Rebuild() {
    WorldShape next;
    ComputeShape(next);
    if (!KeepsSize(next)) {
        built_ = BuiltSize{next.kind, next.axis, next.radius, next.halfHeight, next.halfExtents};
        resized_ = false;
        shaped_ = true;
        // With no Bullet object yet, recording `built_` is enough: MakeBullet makes the shape from
        // it.
        if (object_) {
            btShape_ = MakeBulletShape(built_);
            object_->setCollisionShape(btShape_.get());
        }
    }
    Place(next);
    PlaceBullet();
}

// Needs an earlier Rebuild, since size and placement come from `built_` and `shape_`. Later calls
// do nothing.
void Collider::MakeBullet() {
    if (object_) return;
    btShape_ = MakeBulletShape(built_);
    object_ = std::make_unique<btCollisionObject>();
    // Lets Bullet callbacks get from a collision object back to its collider.
    object_->setUserPointer(this);
    object_->setCollisionShape(btShape_.get());
    PlaceBullet();
}

bool Collider::Follow() {
    if (Translate()) return true;
    WorldShape next;
    ComputeShape(next);
    if (!KeepsSize(next)) return false;
    Place(next);
    return true;
}

bool Collider::KeepsSize(const WorldShape& next) const {
    return shaped_ && !resized_ && SameSize(next, built_);
}

void Collider::Place(WorldShape& next) {
    if (next.kind == WorldShape::Kind::Box) next.basis = glm::mat3_cast(next.rotation);  // box tests only
    shape_ = next;
    syncedVersion = gameObject()->transformVersion();
    const Transform& t = transform();
    placed_.root = t.parent() == nullptr;
    // A child's world placement also depends on its parents, so no offsets are kept and Translate
    // will refuse it.
    if (!placed_.root) return;
    placed_.rotation = t.localRotation();
    placed_.scale = t.localScale();
    // With the object at (5, 0, 0) and the shape centre at (5, 1, 0) this stores (0, 1, 0); after
    // a move to (7, 0, 0) Translate puts the centre at (7, 1, 0).
    placed_.center = next.center - t.localPosition();
    placed_.halfSegment = next.b - next.center;
}

// The parent is checked again because the object may have been attached to one since Place.
// Rotation and scale must match exactly, which is why `rotation`, `basis` and the sizes in
// `shape_` can stay untouched.
bool Collider::Translate() {
    const Transform& t = transform();
    if (!placed_.root || !shaped_ || resized_ || t.parent() || t.localRotation() != placed_.rotation ||
        t.localScale() != placed_.scale)
        return false;
    // Relative to the position, so rounding never adds up over many moves.
    shape_.center = t.localPosition() + placed_.center;
    shape_.a = shape_.center - placed_.halfSegment;
    shape_.b = shape_.center + placed_.halfSegment;
    syncedVersion = gameObject()->transformVersion();
    return true;
}

void Collider::PlaceBullet() {
    if (object_) object_->setWorldTransform(btTransform(ToBt(shape_.rotation), ToBt(shape_.center)));
}
