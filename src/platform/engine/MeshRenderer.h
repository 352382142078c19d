#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EnabledRegistry.h"
#include "platform/engine/Material.h"

// Unit-sized primitives centred on the object, scaled by its transform: Box 1 m cube,
// Sphere 1 m diameter, Capsule and Cylinder 1 m diameter x 2 m tall along +Y, Plane
// 10 m x 10 m in XZ facing +Y.
enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Plane };
SNIPER_ENUM_NAMES(PrimitiveShape, "Box", "Sphere", "Capsule", "Cylinder", "Plane")

// Render data: draws a primitive shape with a material while enabled and active.
class MeshRenderer : public Component {
public:
    PrimitiveShape shape = PrimitiveShape::Box;
    Material material;
    bool castShadows = true;
    // Distance detail: the part is not drawn while the radius of its bounds is under this
    // fraction of the view's half height (0: drawn at any size). Small details of a figure
    // set it, so a crowd far away costs fewer parts; a magnified view brings them back.
    float cullBelow = 0;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    ~MeshRenderer() override;

    // Renderers that are enabled and active; order is not stable.
    static const std::vector<MeshRenderer*>& AllEnabled();

private:
    EnabledRegistry<MeshRenderer>::Handle registration_;
};
