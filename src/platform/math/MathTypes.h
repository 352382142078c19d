#pragma once
// The engine's vector and rotation types. World space is left-handed: +X right, +Y up,
// +Z forward. Angles at every engine API are in degrees. GLM_FORCE_CTOR_INIT is set by
// the build, so a default Vec3 is zero and a default Quat is the identity.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA colour, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
};

// A screen or widget rectangle: position of the lower-left corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

// A half-line in world space; direction is unit length when built by the engine.
struct Ray {
    Vec3 origin;
    Vec3 direction;
};
