#pragma once
#include "platform/physics/Collider.h"

// A sphere of `radius` metres around `center`; the largest axis of the object's scale
// scales the radius.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    void Fields(FieldVisitor& v) override;

protected:
    void ComputeShape(WorldShape& out) const override;

private:
    float radius_ = 0.5f;
};
