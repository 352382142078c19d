/*
 * Publishes the radius as a field and builds the world-space sphere from the object's transform.
 */
#include "platform/physics/SphereCollider.h"

#include <glm/gtx/component_wise.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

SNIPER_COMPONENT(SphereCollider)

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeChanged();
}

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("radius", radius_);
}

void SphereCollider::ComputeShape(WorldShape& out) const {
    const Transform& t = transform();
    out.kind = WorldShape::Kind::Sphere;
    out.center = t.TransformPoint(center_);
    out.rotation = t.rotation();
    // Radius 0.5 under scale (1, 3, 2) becomes 1.5; a negative radius counts by its size.
    out.radius = std::abs(radius_) * glm::compMax(t.lossyScale());
}
