#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "host/desktop/PrimitiveGeometry.h"

namespace {
struct ShapeCase {
    const char* name;
    PrimitiveGeometry (*build)();
    Vec3 halfExtents;  // of the shape's bounds, metres
};

const ShapeCase kShapes[] = {
    {"Box", [] { return PrimitiveGeometry::Box(); }, {0.5f, 0.5f, 0.5f}},
    {"Sphere", [] { return PrimitiveGeometry::Sphere(); }, {0.5f, 0.5f, 0.5f}},
    {"Capsule", [] { return PrimitiveGeometry::Capsule(); }, {0.5f, 1, 0.5f}},
    {"Cylinder", [] { return PrimitiveGeometry::Cylinder(); }, {0.5f, 1, 0.5f}},
    {"Plane", [] { return PrimitiveGeometry::Plane(); }, {5, 0, 5}},
};

// The renderer culls back faces, so every triangle must wind about its outward normal;
// a flipped one would vanish on screen.
TEST(PrimitiveGeometryTest, TrianglesFaceOutwardAndFillTheShapesBounds) {
    for (const ShapeCase& s : kShapes) {
        SCOPED_TRACE(s.name);
        const PrimitiveGeometry g = s.build();
        ASSERT_EQ(g.indices.size() % 3, 0u);
        Vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : g.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1, 1e-4);
        }
        EXPECT_LT(glm::length(hi - s.halfExtents), 1e-4);
        EXPECT_LT(glm::length(lo + s.halfExtents), 1e-4);
        int degenerate = 0;
        for (size_t i = 0; i < g.indices.size(); i += 3) {
            ASSERT_LT(g.indices[i + 2], g.vertices.size());
            const auto& a = g.vertices[g.indices[i]];
            const auto& b = g.vertices[g.indices[i + 1]];
            const auto& c = g.vertices[g.indices[i + 2]];
            const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            // Triangles at a sphere's pole have two equal corners; they draw nothing either way.
            if (glm::length(n) < 1e-7f) {
                ++degenerate;
                continue;
            }
            const Vec3 outward = a.normal + b.normal + c.normal;
            EXPECT_GT(glm::dot(n, outward), 0) << "triangle " << i / 3 << " winds inward";
        }
        EXPECT_LE(degenerate, static_cast<int>(g.indices.size() / 3 / 4));
    }
}

}  // namespace
