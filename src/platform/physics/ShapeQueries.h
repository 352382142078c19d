#pragma once
#include "platform/math/MathTypes.h"
#include "platform/physics/Collider.h"

// Exact tests of rays and spheres against collider shapes in world space.
struct ShapeQueries {
    // Where a ray (unit `dir`) enters the shape within [0, maxT]: distance `t` and the
    // outward normal there. A ray starting inside the shape does not hit it.
    static bool Ray(const WorldShape& s, Vec3 origin, Vec3 dir, float maxT, float& t, Vec3& normal);
    // Closest point of the shape to `p` (p itself when inside).
    static Vec3 ClosestPoint(const WorldShape& s, Vec3 p);
    static bool OverlapsSphere(const WorldShape& s, Vec3 center, float radius);
};
