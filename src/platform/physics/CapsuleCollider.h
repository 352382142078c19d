#pragma once
#include "platform/engine/Fields.h"
#include "platform/physics/Collider.h"

enum class CapsuleDirection { X, Y, Z };
SNIPER_ENUM_NAMES(CapsuleDirection, "X", "Y", "Z")

// A capsule along one object axis: `height` metres end to end (at least 2 x radius),
// `radius` metres. The scale along the axis scales the height, the larger of the other
// two scales the radius.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    float height() const { return height_; }
    CapsuleDirection direction() const { return direction_; }
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetDirection(CapsuleDirection direction);
    void Fields(FieldVisitor& v) override;

    // World form of a capsule with these object-space settings on `transform`.
    static void CapsuleShape(const Transform& transform, Vec3 center, float radius, float height,
                             CapsuleDirection direction, WorldShape& out);

protected:
    void ComputeShape(WorldShape& out) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleDirection direction_ = CapsuleDirection::Y;
};
