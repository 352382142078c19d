#pragma once
// Scalar, vector and rotation helpers with the engine's conventions: left-handed world
// (+X right, +Y up, +Z forward), angles in degrees, Euler angles applied Z, then X, then Y.
// A positive turn about +Y swings +Z toward +X; a positive turn about +X tips +Z toward -Y.
#include <cmath>
#include <cstdint>

#include "platform/math/MathTypes.h"

struct Math {
    static constexpr float kDeg2Rad = 3.14159265358979323846f / 180.0f;
    static constexpr float kRad2Deg = 180.0f / 3.14159265358979323846f;
    // Below this a length or difference counts as zero.
    static constexpr float kEpsilon = 1e-6f;

    // ---- Scalars ----
    static float Clamp(float v, float lo, float hi);
    static float Clamp01(float v);
    static int Clamp(int v, int lo, int hi);
    // a + b and a - b held to the int32 range instead of wrapping (balances, scores).
    static int32_t SaturatingAdd(int32_t a, int32_t b);
    static int32_t SaturatingSub(int32_t a, int32_t b);
    // Wraps t into [0, length); negative t wraps from the top. A length <= 0 gives 0.
    static float Repeat(float t, float length);
    // Bounces t back and forth between 0 and length.
    static float PingPong(float t, float length);
    // t is clamped to [0, 1].
    static float Lerp(float a, float b, float t);
    static float LerpUnclamped(float a, float b, float t);
    // Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float v);
    // Steps toward target by at most maxDelta, never past it.
    static float MoveTowards(float current, float target, float maxDelta);
    // As MoveTowards, for angles in degrees, along the shortest way round.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Shortest signed difference target - current in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // Interpolates angles in degrees along the shortest way round; t is clamped.
    static float LerpAngle(float a, float b, float t);
    // Critically damped approach to target taking roughly smoothTime seconds; currentVelocity
    // (units per second) is the caller's state. Never overshoots: on crossing the target it
    // lands exactly on it with zero velocity. A deltaTime of 0 leaves current unchanged.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime, float maxSpeed = INFINITY);
    static Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& currentVelocity, float smoothTime,
                           float deltaTime, float maxSpeed = INFINITY);
    // 1 for v >= 0, -1 otherwise.
    static float Sign(float v);
    // Equal up to a small relative (or, near zero, absolute) tolerance.
    static bool Approximately(float a, float b);

    // ---- Vectors ----
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);
    // t is clamped to [0, 1].
    static Vec3 Lerp(Vec3 a, Vec3 b, float t);
    static float Distance(Vec3 a, Vec3 b);
    // Unit vector along v; zero for vectors too short to have a direction.
    static Vec3 Normalize(Vec3 v);
    // Unsigned angle in degrees, [0, 180]; 0 when either vector is zero.
    static float Angle(Vec3 from, Vec3 to);
    // Angle in degrees, positive when turning from -> to is a positive turn about axis.
    static float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
    // v without its component along planeNormal (which need not be unit length).
    static Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
    static Vec3 Cross(Vec3 a, Vec3 b);
    static float Dot(Vec3 a, Vec3 b);
    static Vec3 ClampMagnitude(Vec3 v, float maxLength);

    // ---- Rotations ----
    // Roll z about +Z, then pitch x about +X, then yaw y about +Y (degrees).
    static Quat Euler(float x, float y, float z);
    static Quat Euler(Vec3 degrees);
    // Inverse of Euler: each angle in [0, 360). At pitch +-90 the roll is reported as 0.
    static Vec3 EulerAngles(Quat q);
    static Quat AngleAxis(float degrees, Vec3 axis);
    // Maps +Z onto forward and +Y as close to up as possible. Zero forward gives the
    // identity; forward parallel to up turns straight from +Z onto forward.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
    // Spherical interpolation along the shortest arc; t is clamped to [0, 1].
    static Quat Slerp(Quat a, Quat b, float t);
    // Normalised linear interpolation along the shortest arc; t is clamped to [0, 1].
    static Quat Lerp(Quat a, Quat b, float t);
    // Turns from toward to by at most maxDegrees, never past it.
    static Quat RotateTowards(Quat from, Quat to, float maxDegrees);
    // Angle in degrees, [0, 180], of the rotation taking a to b.
    static float Angle(Quat a, Quat b);
    static Quat Inverse(Quat q);
    // Smallest rotation taking direction from onto direction to; identity for zero input.
    static Quat FromToRotation(Vec3 from, Vec3 to);
    static Vec3 Rotate(Quat q, Vec3 v);

    // ---- Transforms ----
    // Scale, then rotate, then translate.
    static Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
    static Vec3 TransformPoint(const Mat4& localToWorld, Vec3 point);
    static Vec3 InverseTransformPoint(const Mat4& localToWorld, Vec3 point);
    static Vec3 TransformDirection(Quat rotation, Vec3 direction);
    static Vec3 InverseTransformDirection(Quat rotation, Vec3 direction);

    // ---- Cameras ----
    // OpenGL clip matrix (depth -1..1) for a view space looking down +Z; fovYDeg is the full
    // vertical field of view in degrees, aspect is width / height, planes in metres.
    static Mat4 Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane);
    // World-to-view matrix: the inverse of the camera's unscaled world transform.
    static Mat4 ViewMatrix(Vec3 camPos, Quat camRot);
    // screen.xy are pixels from the bottom-left corner, screen.z is the depth in metres in
    // front of the camera along its forward axis (the same z WorldToScreenPoint returns).
    static Vec3 ScreenToWorldPoint(Vec3 screen, Vec3 camPos, Quat camRot, float fovYDeg, float nearPlane,
                                   float farPlane, float screenW, float screenH);
    // Ray from the near plane through the pixel, direction unit length.
    static Ray ScreenPointToRay(Vec2 screen, Vec3 camPos, Quat camRot, float fovYDeg, float nearPlane,
                                float farPlane, float screenW, float screenH);
    // Pixels from the bottom-left corner, z = depth along the camera's forward axis (negative
    // behind the camera). A point in the camera's own plane projects far off screen.
    static Vec3 WorldToScreenPoint(Vec3 world, Vec3 camPos, Quat camRot, float fovYDeg, float nearPlane,
                                   float farPlane, float screenW, float screenH);
};
