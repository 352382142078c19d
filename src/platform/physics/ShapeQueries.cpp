/*
 * Tests rays and spheres against boxes, spheres and capsules by switching on the shape's kind. Ray
 * hands over to one helper per kind, and RayCapsule in turn combines RayCylinder with a RaySphere
 * for each end. The sphere and cylinder formulas leave out the direction's squared length, so it
 * must be a unit vector. OverlapsSphere needs no cases of its own because it builds on
 * ClosestPoint. RayBox reads a box's orientation from basis while ClosestPoint reads rotation, so
 * the two must agree.
 */
#include "platform/physics/ShapeQueries.h"

#include <cmath>

namespace {
// Takes the smaller root of t*t + 2*b*t + cc = 0. From (-5,0,0) along +x at a unit sphere on the
// origin, cc = 24, b = -5 and disc = 1, so hit = 4.
bool RaySphere(Vec3 c, float r, Vec3 o, Vec3 d, float maxT, float& t, Vec3& n) {
    const Vec3 m = o - c;
    const float cc = glm::dot(m, m) - r * r;
    if (cc <= 0) return false;  // starts inside
    const float b = glm::dot(m, d);
    if (b > 0) return false;  // pointing away
    const float disc = b * b - cc;
    if (disc < 0) return false;
    const float hit = -b - std::sqrt(disc);
    if (hit > maxT) return false;
    t = std::max(hit, 0.0f);
    n = glm::normalize(o + d * t - c);
    return true;
}

bool RayBox(const WorldShape& s, Vec3 o, Vec3 d, float maxT, float& t, Vec3& n) {
    const Vec3 lo = (o - s.center) * s.basis;  // row vector times matrix: into box space
    const Vec3 ld = d * s.basis;
    float tMin = -INFINITY, tMax = INFINITY;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        const float e = s.halfExtents[i];
        if (std::abs(ld[i]) < 1e-12f) {
            if (lo[i] < -e || lo[i] > e) return false;
            continue;
        }
        const float inv_d = 1.0f / ld[i];
        // With half extent 1, local start -5 and direction +1, the slab is entered at 4 and left
        // at 6, and faceSign stays -1; a ray going the other way swaps the two and enters by the
        // positive face.
        float t1 = (-e - lo[i]) * inv_d, t2 = (e - lo[i]) * inv_d;
        float faceSign = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            faceSign = 1;
        }
        if (t1 > tMin) {
            tMin = t1;
            axis = i;
            sign = faceSign;
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    if (axis < 0 || tMin < 0 || tMin > maxT) return false;  // inside, behind or too far
    t = tMin;
    n = s.basis[axis] * sign;
    return true;
}

// Ray against the capsule's cylinder part (between the caps), origin outside.
bool RayCylinder(Vec3 a, Vec3 b, float r, Vec3 o, Vec3 d, float maxT, float& t, Vec3& n) {
    // The axis is not normalised; the quadratic is scaled by len2 instead. With a = (0,0,0), b =
    // (0,2,0), r = 1 and a ray from (-5,1,0) along +x, aa = 4, bb = -20 and cc = 96, so hit = 4.
    const Vec3 axis = b - a;
    const float len2 = glm::dot(axis, axis);
    if (len2 < 1e-12f) return false;
    const Vec3 m = o - a;
    const float md = glm::dot(m, axis), nd = glm::dot(d, axis);
    const float aa = len2 - nd * nd;
    if (aa < 1e-9f) return false;  // parallel to the axis: the caps decide
    const float bb = len2 * glm::dot(m, d) - md * nd;
    const float cc = len2 * (glm::dot(m, m) - r * r) - md * md;
    const float disc = bb * bb - aa * cc;
    if (disc < 0) return false;
    const float hit = (-bb - std::sqrt(disc)) / aa;
    if (hit < 0 || hit > maxT) return false;
    const float along = md + hit * nd;
    // Past either end the infinite cylinder was hit, not this part; RayCapsule's end spheres cover
    // that case.
    if (along < 0 || along > len2) return false;
    t = hit;
    const Vec3 p = o + d * hit;
    const Vec3 onAxis = a + axis * (along / len2);
    n = glm::normalize(p - onAxis);
    return true;
}

Vec3 ClosestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 < 1e-12f) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

bool RayCapsule(const WorldShape& s, Vec3 o, Vec3 d, float maxT, float& t, Vec3& n) {
    const Vec3 q = ClosestOnSegment(s.a, s.b, o);
    // Checked for the whole capsule: a start inside the cylinder part can be outside both end
    // spheres, and the ray would then hit a cap surface buried inside the shape.
    if (glm::dot(o - q, o - q) <= s.radius * s.radius) return false;  // starts inside
    float best = INFINITY;
    Vec3 bestN(0, 0, 0);
    float ht;
    Vec3 hn;
    if (RayCylinder(s.a, s.b, s.radius, o, d, maxT, ht, hn) && ht < best) best = ht, bestN = hn;
    if (RaySphere(s.a, s.radius, o, d, maxT, ht, hn) && ht < best) best = ht, bestN = hn;
    if (RaySphere(s.b, s.radius, o, d, maxT, ht, hn) && ht < best) best = ht, bestN = hn;
    if (best == INFINITY) return false;
    t = best;
    n = bestN;
    return true;
}
}  // namespace

// On a miss, t and normal keep their previous values.
bool ShapeQueries::Ray(const WorldShape& s, Vec3 origin, Vec3 dir, float maxT, float& t, Vec3& normal) {
    switch (s.kind) {
        case WorldShape::Kind::Box:
            return RayBox(s, origin, dir, maxT, t, normal);
        case WorldShape::Kind::Sphere:
            return RaySphere(s.center, s.radius, origin, dir, maxT, t, normal);
        case WorldShape::Kind::Capsule:
            return RayCapsule(s, origin, dir, maxT, t, normal);
    }
    return false;
}

Vec3 ShapeQueries::ClosestPoint(const WorldShape& s, Vec3 p) {
    switch (s.kind) {
        case WorldShape::Kind::Box: {
            const Vec3 local = glm::conjugate(s.rotation) * (p - s.center);
            return s.center + s.rotation * glm::clamp(local, -s.halfExtents, s.halfExtents);
        }
        case WorldShape::Kind::Sphere: {
            const Vec3 m = p - s.center;
            const float len = glm::length(m);
            // The comparison also keeps a zero len, at the centre, out of the division.
            return len <= s.radius ? p : s.center + m * (s.radius / len);
        }
        case WorldShape::Kind::Capsule: {
            const Vec3 q = ClosestOnSegment(s.a, s.b, p);
            const Vec3 m = p - q;
            const float len = glm::length(m);
            return len <= s.radius ? p : q + m * (s.radius / len);
        }
    }
    return p;
}

bool ShapeQueries::OverlapsSphere(const WorldShape& s, Vec3 center, float radius) {
    const Vec3 c = ClosestPoint(s, center) - center;
    // Squared lengths avoid a root; touching counts as overlap.
    return glm::dot(c, c) <= radius * radius;
}
