#pragma once
#include "platform/physics/Collider.h"

// A box of `size` metres (before the object's scale) around `center` in object space.
class BoxCollider : public Collider {
public:
    Vec3 size() const { return size_; }
    void SetSize(Vec3 size);
    void Fields(FieldVisitor& v) override;

protected:
    void ComputeShape(WorldShape& out) const override;

private:
    Vec3 size_{1, 1, 1};
};
