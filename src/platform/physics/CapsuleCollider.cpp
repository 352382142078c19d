/*
 * Turns a capsule's radius, height and axis into its world shape. The arithmetic sits in the
 * static CapsuleShape, which needs no collider and can be called with any settings; setters flag
 * the shape as changed.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

SNIPER_COMPONENT(CapsuleCollider)

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    direction_ = direction;
    MarkShapeChanged();
}

void CapsuleCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("radius", radius_);
    v.Field("height", height_);
    v.Field("direction", direction_);
}

void CapsuleCollider::CapsuleShape(const Transform& t, Vec3 center, float radius, float height,
                                   CapsuleDirection direction, WorldShape& out) {
    // Used as a vector index, so the enum must keep the order X, Y, Z.
    const int axis = static_cast<int>(direction);
    const Vec3 scale = t.lossyScale();
    const float axisScale = scale[axis];
    const float sideScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    out.kind = WorldShape::Kind::Capsule;
    out.axis = axis;
    out.center = t.TransformPoint(center);
    out.rotation = t.rotation();
    out.radius = std::abs(radius) * sideScale;
    // Half the straight part, without the caps: height 2 and radius 0.5 at scale 1 give 0.5. A
    // height below twice the radius clamps to 0, which leaves a sphere.
    const float half = std::max(0.0f, std::abs(height) * axisScale * 0.5f - out.radius);
    out.halfHeight = half;
    Vec3 local(0, 0, 0);
    local[axis] = half;
    const Vec3 offset = out.rotation * local;
    // `a` and `b` are the centres of the two end caps, not the tips.
    out.a = out.center - offset;
    out.b = out.center + offset;
}

void CapsuleCollider::ComputeShape(WorldShape& out) const {
    CapsuleShape(transform(), center_, radius_, height_, direction_, out);
}
