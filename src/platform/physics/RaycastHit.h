#pragma once
#include "platform/math/MathTypes.h"

class Collider;
class GameObject;
class Transform;

// One hit of a cast. `distance` is measured along the cast from its origin (for a sphere
// cast, how far the sphere's centre travelled); `point` is on the collider's surface and
// `normal` is the surface normal there, unit length, facing the cast.
struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
    Collider* collider = nullptr;

    // The hit collider's object (its tag and layer tell what was hit), or null for no hit.
    GameObject* gameObject() const;
    Transform* transform() const;
};
