/*
 * Generates vertices and triangle indices for five primitive shapes on the CPU. The factories
 * build on shared helpers that append to the same two arrays, each taking the current vertex count
 * as its base so that parts can be chained. Vertices are duplicated where normals or texture
 * coordinates differ, and the index order keeps the faces pointing outward.
 */
#include "host/desktop/PrimitiveGeometry.h"

#include <cmath>
#include <numbers>

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

// Takes the corners in order around the quad and splits it along a-c: 0, 1, 2, 3 becomes triangles
// 0, 1, 2 and 0, 2, 3. Reversing the order would turn the face round.
void PrimitiveGeometry::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    indices.insert(indices.end(), {a, b, c, a, c, d});
}

PrimitiveGeometry PrimitiveGeometry::Box() {
    PrimitiveGeometry g;
    // Each face: outward normal and two in-plane axes chosen so that u x v = normal.
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // The helper must not be parallel to the normal, or the cross product would be zero. For n
        // = (1, 0, 0) this gives u = (0, 0, -1) and v = (0, 1, 0), and the first corner lands at
        // (0.5, -0.5, 0.5).
        const Vec3 helper = std::abs(n.y) > 0.5f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        const Vec3 u = glm::cross(helper, n);
        const Vec3 v = glm::cross(n, u);
        const auto base = static_cast<uint32_t>(g.vertices.size());
        const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const Vec2& c : corners) {
            const Vec3 p = 0.5f * n + (c.x - 0.5f) * u + (c.y - 0.5f) * v;
            g.vertices.push_back({p, n, c});
        }
        g.AddQuad(base, base + 1, base + 2, base + 3);
    }
    return g;
}

// Segments and rings must be at least 1, as both are divisors.
void PrimitiveGeometry::AddSphereBand(Vec3 centre, float radius, float from, float to, int segments,
                                      int rings, float vTop, float vBottom) {
    const auto base = static_cast<uint32_t>(vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = from + (to - from) * t;
        // Runs one past the last segment: the closing column repeats the first one's position but
        // has u = 1, so a texture does not run backwards across the seam. With 16 segments a ring
        // has 17 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float azimuth = u * 2 * kPi;
            const Vec3 n(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                         std::sin(polar) * std::sin(azimuth));
            vertices.push_back({centre + radius * n, n, {u, vTop + (vBottom - vTop) * t}});
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
            // Going down a ring and round in +azimuth gives an outward-facing quad.
            AddQuad(a, a + 1, a + stride + 1, a + stride);
        }
    }
}

// The centre vertex comes first and the rim follows, so rim vertex s is at centre + 1 + s. The two
// facings need opposite index orders to match their normals.
void PrimitiveGeometry::AddDisc(float y, float radius, int segments, bool facingUp) {
    const Vec3 n(0, facingUp ? 1.0f : -1.0f, 0);
    const auto centre = static_cast<uint32_t>(vertices.size());
    vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = static_cast<float>(s) / static_cast<float>(segments) * 2 * kPi;
        const Vec3 p(radius * std::cos(a), y, radius * std::sin(a));
        vertices.push_back({p, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (int s = 0; s < segments; ++s) {
        const uint32_t a = centre + 1 + static_cast<uint32_t>(s);
        if (facingUp)
            indices.insert(indices.end(), {centre, a + 1, a});
        else
            indices.insert(indices.end(), {centre, a, a + 1});
    }
}

PrimitiveGeometry PrimitiveGeometry::Sphere(int segments, int rings) {
    PrimitiveGeometry g;
    g.AddSphereBand({0, 0, 0}, 0.5f, 0, kPi, segments, rings, 0, 1);
    return g;
}

PrimitiveGeometry PrimitiveGeometry::Capsule(int segments, int capRings) {
    PrimitiveGeometry g;
    constexpr float kRadius = 0.5f;
    constexpr float kHalfStraight = 0.5f;  // the straight part spans y = -0.5..0.5
    // Each cap covers 0.5 of the total height of 2, hence a quarter of v; the straight part takes
    // the middle half.
    g.AddSphereBand({0, kHalfStraight, 0}, kRadius, 0, kPi / 2, segments, capRings, 0, 0.25f);
    g.AddSphereBand({0, 0, 0}, kRadius, kPi / 2, kPi / 2, segments, 1, 0.25f, 0.75f);
    // The middle band above is degenerate in angle; stretch its two rings over the straight part.
    const size_t ringVerts = static_cast<size_t>(segments + 1);
    // Counts back from the end of the array, so this must happen before the bottom cap is
    // appended. The two rings already have horizontal normals, and only their heights need to
    // change.
    const size_t middle = g.vertices.size() - 2 * ringVerts;
    for (size_t i = 0; i < ringVerts; ++i) {
        g.vertices[middle + i].position.y = kHalfStraight;
        g.vertices[middle + ringVerts + i].position.y = -kHalfStraight;
    }
    g.AddSphereBand({0, -kHalfStraight, 0}, kRadius, kPi / 2, kPi, segments, capRings, 0.75f, 1);
    return g;
}

PrimitiveGeometry PrimitiveGeometry::Cylinder(int segments) {
    PrimitiveGeometry g;
    constexpr float kRadius = 0.5f;
    const auto base = static_cast<uint32_t>(g.vertices.size());
    // Vertices go in as top and bottom pairs, so even offsets are the top rim. Segment 1 starts at
    // 2 and uses the quad 2, 4, 5, 3.
    for (int s = 0; s <= segments; ++s) {
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        const float a = u * 2 * kPi;
        const Vec3 n(std::cos(a), 0, std::sin(a));
        g.vertices.push_back({Vec3(kRadius * n.x, 1, kRadius * n.z), n, {u, 0}});
        g.vertices.push_back({Vec3(kRadius * n.x, -1, kRadius * n.z), n, {u, 1}});
    }
    for (int s = 0; s < segments; ++s) {
        const uint32_t top = base + 2 * static_cast<uint32_t>(s);
        g.AddQuad(top, top + 2, top + 3, top + 1);
    }
    // The caps bring their own rim vertices, because their normals point along Y while the side's
    // point outward.
    g.AddDisc(1, kRadius, segments, true);
    g.AddDisc(-1, kRadius, segments, false);
    return g;
}

PrimitiveGeometry PrimitiveGeometry::Plane() {
    PrimitiveGeometry g;
    const Vec3 n(0, 1, 0);
    g.vertices = {
        {{-5, 0, -5}, n, {0, 0}}, {{5, 0, -5}, n, {1, 0}}, {{5, 0, 5}, n, {1, 1}}, {{-5, 0, 5}, n, {0, 1}}};
    // Going 0, 2, 1 rather than 0, 1, 2 makes the cross product point to +Y.
    g.indices = {0, 2, 1, 0, 3, 2};
    return g;
}
