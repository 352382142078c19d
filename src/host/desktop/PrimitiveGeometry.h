#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/MathTypes.h"

// Vertex and index data of one primitive shape, in the shape's local space (metres).
// Triangles wind so that cross(b - a, c - a) points along the outward normal.
struct PrimitiveGeometry {
    struct Vertex {
        Vec3 position;
        Vec3 normal;
        Vec2 uv;
    };
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    // Unit cube centred on the origin.
    static PrimitiveGeometry Box();
    // Sphere of diameter 1.
    static PrimitiveGeometry Sphere(int segments = 16, int rings = 12);
    // Capsule along Y: total height 2, radius 0.5.
    static PrimitiveGeometry Capsule(int segments = 16, int capRings = 4);
    // Cylinder along Y: height 2, radius 0.5, flat caps.
    static PrimitiveGeometry Cylinder(int segments = 16);
    // 10 x 10 plane on XZ facing +Y.
    static PrimitiveGeometry Plane();

private:
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    // A latitude-longitude band of a sphere of `radius` centred at `centre`, from polar
    // angle `from` to `to` (radians, 0 = top); v runs from vTop to vBottom.
    void AddSphereBand(Vec3 centre, float radius, float from, float to, int segments, int rings, float vTop,
                       float vBottom);
    void AddDisc(float y, float radius, int segments, bool facingUp);
};
