/*
 * Computes scalar easing, angles in degrees, vectors, rotations and camera projections on
 * left-handed axes with +Z forward, much of it as a thin layer over GLM. Nothing is stored between
 * calls: SmoothDamp keeps its velocity in a variable the caller owns and must pass back next time.
 * The angle helpers build on Repeat and DeltaAngle, while the rotation builders count on Normalize
 * giving exactly zero for a vector too short to have a direction. Both conversions from screen to
 * world share one unprojection, and WorldToScreenPoint runs the same projection forward.
 */
#include "platform/math/Math.h"

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

namespace {

// Maps pixels (from the bottom-left) to normalised device coordinates -1..1.
Vec2 PixelsToNdc(Vec2 screen, float screenW, float screenH) {
    // On a screen 800 wide, x = 600 gives 2 * 600 / 800 - 1 = 0.5.
    return {2.0f * screen.x / screenW - 1.0f, 2.0f * screen.y / screenH - 1.0f};
}

// The view-space point under a pixel at the given depth along +Z.
Vec3 ViewPointUnderPixel(Vec2 screen, float depth, float fovYDeg, float nearPlane, float farPlane,
                         float screenW, float screenH) {
    const Mat4 proj = Math::Perspective(fovYDeg, screenW / screenH, nearPlane, farPlane);
    const Vec2 ndc = PixelsToNdc(screen, screenW, screenH);
    // Undoes the projection's x and y scales; the near and far planes do not affect these two
    // entries. At 90 degrees on a square screen both are 1, so an ndc.x of 0.5 at depth 10 lands
    // at x = 5.
    return {ndc.x * depth / proj[0][0], ndc.y * depth / proj[1][1], depth};
}

// The callers add or subtract in 64 bits, where two 32-bit values cannot overflow, and the result
// is cut here: 2147483647 + 1 stays 2147483647.
int32_t ToInt32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

// ---- Scalars ----

float Math::Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

float Math::Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

int Math::Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

int32_t Math::SaturatingAdd(int32_t a, int32_t b) { return ToInt32(int64_t{a} + b); }
int32_t Math::SaturatingSub(int32_t a, int32_t b) { return ToInt32(int64_t{a} - b); }

// Rounding down, not toward zero, wraps negative values upward: -30 with length 360 gives -30 +
// 360 = 330. A length that is zero, negative or NaN gives 0.
float Math::Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length for tiny negative t.
    return r >= length ? 0.0f : Clamp(r, 0.0f, length);
}

// Folds a sawtooth of twice the length: for t = 4 and length 3, r is 4 and the result is 3 - 1 =
// 2.
float Math::PingPong(float t, float length) {
    const float r = Repeat(t, length * 2.0f);
    return length - std::fabs(r - length);
}

float Math::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float Math::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Equal ends would divide by zero. Descending ranges work: from 10 to 0, a value of 7.5 gives
// 0.25.
float Math::InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

float Math::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// Takes the short way round without wrapping the result: from 350 toward 10 by 5 gives 355, and
// from 358 it gives 363. Within reach it returns target exactly as passed.
float Math::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (std::fabs(delta) <= maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

// The result lies above -180 and up to 180: from 350 to 10 it is 20, from 10 to 350 it is -20, and
// a half turn comes out as +180.
float Math::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Math::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// Critically damped spring with the exponential replaced by a cubic approximation
// (Game Programming Gems 4, 1.10); the tail check stops overshoot at large steps.
float Math::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                       float maxSpeed) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    // The speed limit works by shortening the distance the spring sees: maxSpeed 10 with
    // smoothTime 0.3 lets it pull from at most 3 units away.
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Tests against the real target, not the shortened one. On arrival or past it the value snaps
    // there, and the velocity is cleared so that the next call does not carry on beyond it.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

Vec3 Math::SmoothDamp(Vec3 current, Vec3 target, Vec3& currentVelocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec3 originalTarget = target;
    // Limits the length of the whole offset rather than each axis, so a capped motion still heads
    // straight for the target.
    const Vec3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    const Vec3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vec3 output = target + (change + temp) * decay;
    // The dot product is positive when output lies beyond the target as seen from current: moving
    // from 0 to 10 and reaching 11 gives 10 * 1.
    if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = Vec3(0.0f);
    }
    return output;
}

// Zero counts as positive, so the result is never 0; WorldToScreenPoint needs that for its
// divisor.
float Math::Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

bool Math::Approximately(float a, float b) {
    // The tolerance grows with the values, about 0.001 around 1000, and the fixed floor takes over
    // near zero, where a relative one would vanish.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8.0f);
}

// ---- Vectors ----

Vec3 Math::MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
    const Vec3 diff = target - current;
    const float dist = glm::length(diff);
    // The second test covers a negative maxDistanceDelta, with which a zero distance would pass
    // the first and be divided by.
    if (dist <= maxDistanceDelta || dist < kEpsilon) return target;
    return current + diff / dist * maxDistanceDelta;
}

Vec3 Math::Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }

float Math::Distance(Vec3 a, Vec3 b) { return glm::length(b - a); }

Vec3 Math::Normalize(Vec3 v) {
    const float len = glm::length(v);
    // Callers compare the result with an exact zero vector to detect a missing direction, so short
    // input must not return a tiny remainder.
    return len > 1e-5f ? v / len : Vec3(0.0f);
}

float Math::Angle(Vec3 from, Vec3 to) {
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
    return std::acos(Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float Math::SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    // About +Y, turning from +Z to +X gives +90. Parallel and opposite vectors have a zero cross
    // product and take the plus sign.
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

Vec3 Math::ProjectOnPlane(Vec3 v, Vec3 planeNormal) {
    const float sqrLen = glm::dot(planeNormal, planeNormal);
    if (sqrLen < kEpsilon * kEpsilon) return v;
    // Dividing by the squared length lets the normal have any length: (3, 4, 0) against (0, 2, 0)
    // loses (0, 4, 0) and leaves (3, 0, 0).
    return v - planeNormal * (glm::dot(v, planeNormal) / sqrLen);
}

Vec3 Math::Cross(Vec3 a, Vec3 b) { return glm::cross(a, b); }

float Math::Dot(Vec3 a, Vec3 b) { return glm::dot(a, b); }

Vec3 Math::ClampMagnitude(Vec3 v, float maxLength) {
    const float sqrLen = glm::dot(v, v);
    // A zero vector leaves here whatever the limit, so the division below has a non-zero length.
    if (sqrLen <= maxLength * maxLength) return v;
    return v / std::sqrt(sqrLen) * maxLength;
}

// ---- Rotations ----
// GLM's rotation formulas read on left-handed axes give exactly the engine's signs
// (yaw +Z toward +X, pitch +Z toward -Y), so no sign flips are needed here.

Quat Math::Euler(float x, float y, float z) {
    // A zero angle's turn is the identity, so it is left out: most turns made per frame
    // (a limb's swing, a heading) are about one or two axes, and each turn costs trig.
    Quat q;
    bool turned = false;
    const auto then = [&](float degrees, Vec3 axis) {
        if (degrees == 0) return;
        const Quat r = AngleAxis(degrees, axis);
        q = turned ? q * r : r;
        turned = true;
    };
    // Each turn is multiplied on the right, so a vector is rolled about Z first, then pitched
    // about X, then turned about Y. EulerAngles assumes this same order.
    then(y, Vec3(0, 1, 0));
    then(x, Vec3(1, 0, 0));
    then(z, Vec3(0, 0, 1));
    return q;
}

Quat Math::Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vec3 Math::EulerAngles(Quat q) {
    // Entries of R = Ry * Rx * Rz, in double so pitch near +-90 keeps its precision.
    const double w = q.w, x = q.x, y = q.y, z = q.z;
    const double m00 = 1 - 2 * (y * y + z * z), m02 = 2 * (x * z + w * y);
    const double m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z), m12 = 2 * (y * z - w * x);
    const double m20 = 2 * (x * z - w * y), m22 = 1 - 2 * (x * x + y * y);
    const double cosPitch = std::sqrt(m10 * m10 + m11 * m11);
    // cosPitch is not negative, so pitch stays within -90..90 here; wrap then shows -30 as 330.
    double pitch = std::atan2(-m12, cosPitch), yaw = 0, roll = 0;
    if (cosPitch > 1e-5) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Gimbal lock: yaw and roll turn about the same axis, so all of it goes to yaw.
        yaw = std::atan2(-m20, m00);
    }
    const auto wrap = [](double rad) { return Repeat(static_cast<float>(rad * kRad2Deg), 360.0f); };
    return {wrap(pitch), wrap(yaw), wrap(roll)};
}

Quat Math::AngleAxis(float degrees, Vec3 axis) {
    const Vec3 unit = Normalize(axis);
    if (unit == Vec3(0.0f)) return Quat();
    return glm::angleAxis(degrees * kDeg2Rad, unit);
}

Quat Math::LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = Normalize(forward);
    if (f == Vec3(0.0f)) return Quat();
    const Vec3 right = Normalize(glm::cross(up, f));
    // Forward along up leaves no sideways axis, so the shortest turn from +Z stands in.
    if (right == Vec3(0.0f)) return FromToRotation(Vec3(0, 0, 1), f);
    // The second column is up made perpendicular to forward; quat_cast needs orthonormal axes, and
    // the caller's up may lean.
    const glm::mat3 basis(right, glm::cross(f, right), f);
    return glm::normalize(glm::quat_cast(basis));
}

Quat Math::Slerp(Quat a, Quat b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }

Quat Math::Lerp(Quat a, Quat b, float t) {
    // A quaternion and its negative are the same rotation; flipping one makes the blend take the
    // shorter way.
    if (glm::dot(a, b) < 0.0f) b = -b;
    const float s = Clamp01(t);
    return glm::normalize(a * (1.0f - s) + b * s);
}

Quat Math::RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle < kEpsilon) return to;
    // With 90 degrees between them and maxDegrees 30, a third of the way is taken; the cap at 1
    // stops it from passing to.
    return glm::normalize(glm::slerp(from, to, std::min(1.0f, maxDegrees / angle)));
}

float Math::Angle(Quat a, Quat b) {
    // atan2 of the half-angle keeps small angles accurate where acos(dot) would not.
    const Quat d = glm::inverse(a) * b;
    // Ignoring the sign of w treats a quaternion and its negative alike, which keeps the result
    // within 0..180.
    return 2.0f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::fabs(d.w)) * kRad2Deg;
}

Quat Math::Inverse(Quat q) { return glm::inverse(q); }

Quat Math::FromToRotation(Vec3 from, Vec3 to) {
    const Vec3 f = Normalize(from), t = Normalize(to);
    if (f == Vec3(0.0f) || t == Vec3(0.0f)) return Quat();
    const float d = glm::dot(f, t);
    // Near opposite directions both 1 + d and the cross product approach zero, leaving nothing
    // reliable to normalise below.
    if (d < -1.0f + 1e-6f) {
        // Opposite directions: any perpendicular axis works; prefer turning about up.
        Vec3 axis = Normalize(ProjectOnPlane(Vec3(0, 1, 0), f));
        if (axis == Vec3(0.0f)) axis = Normalize(ProjectOnPlane(Vec3(1, 0, 0), f));
        // A half turn has w = cos(90 degrees) = 0 and the axis itself as its vector part.
        return Quat(0.0f, axis.x, axis.y, axis.z);
    }
    // Half-way quaternion: avoids acos and stays accurate for small angles.
    const Vec3 c = glm::cross(f, t);
    return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

Vec3 Math::Rotate(Quat q, Vec3 v) { return q * v; }

// ---- Transforms ----

Mat4 Math::TRS(Vec3 position, Quat rotation, Vec3 scale) {
    // The rotation's columns scaled, then the position: what translate x rotate x scale
    // gives, without the 4 x 4 products (every moved object's matrix is made here).
    const glm::mat3 r = glm::mat3_cast(rotation);
    return Mat4(Vec4(r[0] * scale.x, 0), Vec4(r[1] * scale.y, 0), Vec4(r[2] * scale.z, 0), Vec4(position, 1));
}

Vec3 Math::TransformPoint(const Mat4& localToWorld, Vec3 point) {
    return Vec3(localToWorld * Vec4(point, 1.0f));
}

Vec3 Math::InverseTransformPoint(const Mat4& localToWorld, Vec3 point) {
    // The matrix must be invertible, so an object scaled to zero on an axis has no usable answer.
    return Vec3(glm::inverse(localToWorld) * Vec4(point, 1.0f));
}

Vec3 Math::TransformDirection(Quat rotation, Vec3 direction) { return rotation * direction; }

Vec3 Math::InverseTransformDirection(Quat rotation, Vec3 direction) {
    return glm::inverse(rotation) * direction;
}

// ---- Cameras ----

Mat4 Math::Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane) {
    return glm::perspectiveLH_NO(fovYDeg * kDeg2Rad, aspect, nearPlane, farPlane);
}

Mat4 Math::ViewMatrix(Vec3 camPos, Quat camRot) {
    // The translation is applied first: the camera moves to the origin, then its rotation is
    // undone.
    return glm::translate(glm::mat4_cast(glm::inverse(camRot)), -camPos);
}

Vec3 Math::ScreenToWorldPoint(Vec3 screen, Vec3 camPos, Quat camRot, float fovYDeg, float nearPlane,
                              float farPlane, float screenW, float screenH) {
    const Vec3 view =
        ViewPointUnderPixel(Vec2(screen), screen.z, fovYDeg, nearPlane, farPlane, screenW, screenH);
    // screen.z is depth along the camera's forward axis, not distance to the camera, and matches
    // the z that WorldToScreenPoint returns.
    return camPos + camRot * view;
}

Ray Math::ScreenPointToRay(Vec2 screen, Vec3 camPos, Quat camRot, float fovYDeg, float nearPlane,
                           float farPlane, float screenW, float screenH) {
    const Vec3 view = ViewPointUnderPixel(screen, nearPlane, fovYDeg, nearPlane, farPlane, screenW, screenH);
    // The ray starts on the near plane, not at the camera; its direction is taken before camPos is
    // added.
    return {camPos + camRot * view, Normalize(camRot * view)};
}

Vec3 Math::WorldToScreenPoint(Vec3 world, Vec3 camPos, Quat camRot, float fovYDeg, float nearPlane,
                              float farPlane, float screenW, float screenH) {
    const Vec3 view = glm::inverse(camRot) * (world - camPos);
    const Vec4 clip = Perspective(fovYDeg, screenW / screenH, nearPlane, farPlane) * Vec4(view, 1.0f);
    // clip.w is the depth; keep its sign but never divide by zero.
    const float w = std::fabs(clip.w) < kEpsilon ? Sign(clip.w) * kEpsilon : clip.w;
    // Behind the camera z is negative and x and y come out mirrored, so callers must check z
    // before using them.
    return {(clip.x / w + 1.0f) * 0.5f * screenW, (clip.y / w + 1.0f) * 0.5f * screenH, view.z};
}
