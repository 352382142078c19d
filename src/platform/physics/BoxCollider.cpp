/*
 * Works out a box collider's world shape from its size, centre and transform.
 */
#include "platform/physics/BoxCollider.h"

#include <glm/gtx/component_wise.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

SNIPER_COMPONENT(BoxCollider)

void BoxCollider::SetSize(Vec3 size) {
    size_ = size;
    MarkShapeChanged();
}

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("size", size_);
}

void BoxCollider::ComputeShape(WorldShape& out) const {
    const Transform& t = transform();
    out.kind = WorldShape::Kind::Box;
    out.center = t.TransformPoint(center_);
    out.rotation = t.rotation();
    // abs keeps the extents from going negative under a mirrored scale: size 2 at scale -3 gives
    // 3.
    out.halfExtents = glm::abs(size_ * t.lossyScale()) * 0.5f;
}
