/*
 * Pins down the math library's conventions with small tables of inputs and results: scalars and
 * angles, vectors, rotations, transforms and camera projection. Angles are in degrees and the axes
 * are left-handed, with X right, Y up and Z forward. Rotations are compared by the angle between
 * them, since a quaternion and its negative turn a vector alike. Many rows sit on edges such as
 * zero lengths, opposite vectors and pitches of 90 degrees, where a plain formula divides by zero
 * or loses its answer.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/math/Math.h"

namespace {

// An absolute tolerance for values of modest size; checks in pixels, or in degrees taken from
// quaternions, use wider ones.
constexpr float kTol = 1e-4f;

void ExpectVecNear(Vec3 expected, Vec3 actual, float tol = kTol) {
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

// Same rotation, whichever of q and -q represents it.
void ExpectSameRotation(Quat expected, Quat actual, float tolDeg = 0.01f) {
    EXPECT_LT(Math::Angle(expected, actual), tolDeg)
        << "expected (" << expected.w << ", " << expected.x << ", " << expected.y << ", " << expected.z
        << ") got (" << actual.w << ", " << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// Asserted before a result is used, so a NaN is reported as such and not as a puzzling mismatch.
bool IsFinite(Quat q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

const Vec3 kRight(1, 0, 0), kUp(0, 1, 0), kForward(0, 0, 1);

}  // namespace

// ---- Scalars ----

TEST(MathScalarTest, RepeatWrapsNegativesIntoRange) {
    struct Case {
        float t, length, expected;
    };
    // -370 wraps to 350 and 725 to 5. The tiny negative is the hard one: adding 360 to it rounds
    // to exactly 360 in float, which is outside the range, so it has to come out as 0. A length of
    // 0 gives 0.
    const std::vector<Case> cases = {
        {0.5f, 1, 0.5f},  {1.0f, 1, 0.0f}, {-0.25f, 1, 0.75f}, {-1.0f, 1, 0.0f},
        {-370, 360, 350}, {725, 360, 5},   {-1e-9f, 360, 0},   {3, 0, 0},
    };
    for (const Case& c : cases) {
        const float r = Math::Repeat(c.t, c.length);
        EXPECT_NEAR(c.expected, r, kTol) << "Repeat(" << c.t << ", " << c.length << ")";
        // A length of 0 leaves no value that is at least 0 and below the length, so the range is
        // not checked for it.
        if (c.length > 0) {
            EXPECT_GE(r, 0.0f);
            EXPECT_LT(r, c.length);
        }
    }
}

TEST(MathScalarTest, PingPongBouncesBetweenZeroAndLength) {
    // With length 2 the pattern repeats every 4: 3 is on the way back at 1, and -1 mirrors to 1.
    const std::vector<std::pair<float, float>> cases = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}, {-1, 1}};
    for (auto [t, expected] : cases) EXPECT_NEAR(expected, Math::PingPong(t, 2), kTol) << "t=" << t;
}

TEST(MathScalarTest, DeltaAngleTakesShortestWayRound) {
    struct Case {
        float a, b, expected;
    };
    // From 350 to 10 is +20 through zero, not -340. Whole turns drop out, so -720 to 30 is 30, and
    // an exact half turn comes back as +180.
    const std::vector<Case> cases = {
        {0, 90, 90}, {0, 270, -90}, {350, 10, 20}, {10, 350, -20}, {-720, 30, 30}, {0, 180, 180}, {45, 45, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.expected, Math::DeltaAngle(c.a, c.b), kTol) << c.a << " -> " << c.b;
}

TEST(MathScalarTest, AngleHelpersWrap) {
    // The result continues from the start angle and is not wrapped: 350 plus half of 20 is 360.
    // With t held to 1 it is 370, hence the 360 taken off in the next check.
    EXPECT_NEAR(360.0f, Math::LerpAngle(350, 10, 0.5f), kTol);
    EXPECT_NEAR(10.0f, Math::LerpAngle(350, 10, 2.0f) - 360.0f, kTol);  // t clamped
    EXPECT_NEAR(355.0f, Math::MoveTowardsAngle(350, 10, 5), kTol);
    // On arrival the target comes back as given, 10, and not the equivalent 370.
    EXPECT_NEAR(10.0f, Math::MoveTowardsAngle(350, 10, 50), kTol);  // lands, does not pass
}

TEST(MathScalarTest, MoveTowardsNeverOvershoots) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // From -5 to -6 the gap of 1 is smaller than the step of 3, so the result is the target
    // itself.
    const std::vector<Case> cases = {
        {0, 10, 3, 3}, {0, 10, 30, 10}, {10, 0, 3, 7}, {-5, -6, 3, -6}, {4, 4, 1, 4},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.expected, Math::MoveTowards(c.current, c.target, c.maxDelta));

    ExpectVecNear({0, 0, 3}, Math::MoveTowards(Vec3(0), Vec3(0, 0, 10), 3));
    // Compared exactly: a step of 1 covers the remaining 0.5, so the target must be returned
    // without rounding error.
    EXPECT_EQ(Vec3(1, 2, 3), Math::MoveTowards(Vec3(1, 2, 2.5f), Vec3(1, 2, 3), 1));
}

TEST(MathScalarTest, LerpClampsAndInverseLerpHandlesEqualEnds) {
    EXPECT_FLOAT_EQ(10, Math::Lerp(0, 10, 2));
    EXPECT_FLOAT_EQ(0, Math::Lerp(0, 10, -1));
    EXPECT_FLOAT_EQ(20, Math::LerpUnclamped(0, 10, 2));
    EXPECT_FLOAT_EQ(0.25f, Math::InverseLerp(10, 20, 12.5f));
    EXPECT_FLOAT_EQ(1, Math::InverseLerp(10, 20, 30));
    // Equal ends would give 0 / 0; the answer is 0.
    EXPECT_FLOAT_EQ(0, Math::InverseLerp(5, 5, 5));
    EXPECT_EQ(3, Math::Clamp(7, 0, 3));
    // Zero counts as positive. The smoothing test below relies on this when its start equals its
    // target.
    EXPECT_FLOAT_EQ(1, Math::Sign(0));
    EXPECT_FLOAT_EQ(-1, Math::Sign(-0.001f));
    EXPECT_TRUE(Math::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Math::Approximately(1.0f, 1.001f));
}

// SmoothDamp must converge from either side without ever crossing the target, even with
// time steps much longer than the smoothing time.
TEST(MathScalarTest, SmoothDampConvergesWithoutOvershoot) {
    struct Case {
        float start, target, smoothTime, dt, startVelocity;
    };
    // The third row has a time step ten times its smoothing time. The two rows with a starting
    // velocity already head for the target fast enough to pass it.
    const std::vector<Case> cases = {
        {0, 10, 0.3f, 1 / 60.0f, 0},
        {10, -5, 0.1f, 1 / 30.0f, 0},
        {0, 1, 0.05f, 0.5f, 0},
        {3, 3, 0.2f, 0.016f, 0},
        {0, 1, 0.3f, 1 / 60.0f, 200},  // arriving fast must stop on the target,
                                       // not fly past
        {5, 0, 0.2f, 1 / 30.0f, -90},
    };
    for (const Case& c : cases) {
        float value = c.start, velocity = c.startVelocity;
        // Multiplying by the side makes the remaining gap positive from either direction: going
        // from 10 to -5 it is -15 * -1 = 15, and it turns negative once the target is passed.
        const float side = Math::Sign(c.target - c.start);
        for (int i = 0; i < 600; ++i) {
            // The velocity is passed by reference and updated, so the same variable has to be
            // carried from step to step.
            value = Math::SmoothDamp(value, c.target, velocity, c.smoothTime, c.dt);
            ASSERT_GE((c.target - value) * side, 0.0f) << "overshot at step " << i;
        }
        EXPECT_NEAR(c.target, value, 1e-3f);
    }
}

TEST(MathScalarTest, SmoothDampRespectsMaxSpeedAndZeroStep) {
    float velocity = 0;
    const float next = Math::SmoothDamp(0, 100, velocity, 1.0f, 0.1f, 5.0f);
    EXPECT_LE(next, 0.5f + kTol);  // at most maxSpeed * dt
    EXPECT_GT(next, 0.0f);

    velocity = 2;
    // A step of no time returns the current value and leaves the velocity as it was, where working
    // out a speed from the distance moved would divide by zero.
    EXPECT_FLOAT_EQ(1.0f, Math::SmoothDamp(1, 5, velocity, 0.3f, 0.0f));
    EXPECT_FLOAT_EQ(2.0f, velocity);
}

TEST(MathScalarTest, SmoothDampVectorConvergesWithoutOvershoot) {
    const Vec3 target(3, -2, 7);
    Vec3 value(0), velocity(30, -20, 70);  // already heading at the target fast
    for (int i = 0; i < 600; ++i) {
        value = Math::SmoothDamp(value, target, velocity, 0.2f, Time::kFixedStep);
        // The path starts at the origin, so the target is also the direction of travel. The
        // product begins at 9 + 4 + 49 = 62 and goes negative once the value passes the plane
        // through the target.
        ASSERT_GE(glm::dot(target - value, target), -kTol) << "overshot at step " << i;
    }
    ExpectVecNear(target, value, 1e-3f);
}

// ---- Vectors ----

TEST(MathVectorTest, NormalizeIsZeroSafe) {
    EXPECT_EQ(Vec3(0), Math::Normalize(Vec3(0)));
    // A length of 1e-7 already counts as zero, so rounding noise is not blown up into a direction.
    EXPECT_EQ(Vec3(0), Math::Normalize(Vec3(1e-7f, 0, 0)));
    ExpectVecNear({0, 0.6f, 0.8f}, Math::Normalize(Vec3(0, 3, 4)));
}

TEST(MathVectorTest, AnglesAndProjections) {
    EXPECT_NEAR(90, Math::Angle(kForward, kRight), kTol);
    EXPECT_NEAR(180, Math::Angle(kForward, -kForward), kTol);
    // A zero vector has no direction; its angle to anything is given as 0 and not as NaN.
    EXPECT_FLOAT_EQ(0, Math::Angle(Vec3(0), kForward));
    // Turning +Z toward +X is a positive turn about +Y (clockwise from above).
    EXPECT_NEAR(90, Math::SignedAngle(kForward, kRight, kUp), kTol);
    EXPECT_NEAR(-90, Math::SignedAngle(kForward, -kRight, kUp), kTol);
    // The plane normal has length 3, which must not affect the result: just the y part is removed.
    ExpectVecNear({1, 0, 2}, Math::ProjectOnPlane({1, 5, 2}, {0, 3, 0}));
    ExpectVecNear({0, 0, 2}, Math::ClampMagnitude({0, 0, 10}, 2));
    ExpectVecNear({0, 0, 1}, Math::ClampMagnitude({0, 0, 1}, 2));
    EXPECT_FLOAT_EQ(5, Math::Distance({1, 1, 1}, {1, 4, 5}));
    // Right cross up gives forward, which ties the sign of the cross product to these axes.
    EXPECT_EQ(kForward, Math::Cross(kRight, kUp));
}

// ---- Rotations: handedness ----

TEST(MathRotationTest, SignsFollowLeftHandedConvention) {
    struct Case {
        const char* what;
        Quat rotation;
        Vec3 input, expected;
    };
    // Each row turns one axis by a quarter turn, so a flipped sign or a swapped order lands on a
    // different axis and cannot pass as rounding.
    const std::vector<Case> cases = {
        {"yaw +90 turns forward to right", Math::AngleAxis(90, kUp), kForward, kRight},
        {"pitch +90 tips forward down", Math::AngleAxis(90, kRight), kForward, -kUp},
        {"roll +90 lifts right to up", Math::AngleAxis(90, kForward), kRight, kUp},
        {"Euler yaw", Math::Euler(0, 90, 0), kForward, kRight},
        {"Euler pitch", Math::Euler(90, 0, 0), kForward, -kUp},
        {"Euler yaw then pitch leaves forward pitched in the yawed frame", Math::Euler(90, 90, 0), kForward,
         -kUp},
        // Roll first, then pitch, then yaw: right rolls to up, pitch tips up toward +Z, yaw to +X.
        {"Euler order Z X Y", Math::Euler(90, 90, 90), kRight, kRight},
        {"Euler(Vec3) matches", Math::Euler(Vec3(0, -90, 0)), kForward, -kRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectVecNear(c.expected, Math::Rotate(c.rotation, c.input));
    }
}

TEST(MathRotationTest, EulerComposesYawPitchRoll) {
    const float x = 20, y = 35, z = -50;
    // The rightmost factor acts first: roll, then pitch, then yaw. Three different angles make any
    // other order give a different rotation.
    const Quat expected = Math::AngleAxis(y, kUp) * Math::AngleAxis(x, kRight) * Math::AngleAxis(z, kForward);
    ExpectSameRotation(expected, Math::Euler(x, y, z));
}

// EulerAngles must give back a rotation equal to its input, each angle in [0, 360), and
// the very angles put in wherever they are unique (pitch strictly inside +-90).
TEST(MathRotationTest, EulerAnglesRoundTrip) {
    // Includes pitches at and close to 90, where yaw and roll turn about the same axis and only
    // their combination is fixed, as well as angles outside one turn.
    const std::vector<Vec3> table = {
        {0, 0, 0},      {10, 20, 30}, {-30, 45, 170}, {80, -120, -10}, {-89.9f, 10, 20}, {89.9f, 200, 5},
        {89.99f, 0, 0}, {90, 30, 0},  {-90, 30, 0},   {90, 30, 40},    {-90, 10, 70},    {45, 359, 1},
        {0, 180, 0},    {0, 0, 180},  {179, 0, 0},    {270, 90, 0},    {-45, -45, -45},  {5, 720, -725},
    };
    for (const Vec3& in : table) {
        SCOPED_TRACE(testing::Message() << "Euler(" << in.x << ", " << in.y << ", " << in.z << ")");
        const Quat q = Math::Euler(in);
        const Vec3 out = Math::EulerAngles(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(out[i], 0.0f);
            EXPECT_LT(out[i], 360.0f);
        }
        ExpectSameRotation(q, Math::Euler(out));
        // Brings the pitch into a signed range, so 270 counts as -90 and is left out below. 179 is
        // left out too, because the same rotation can be written as pitch 1 with yaw and roll of
        // 180.
        const float pitch = Math::DeltaAngle(0, in.x);
        if (std::fabs(pitch) < 89.5f) {
            // Compared as a wrapped difference, since an input of -30 comes back as 330.
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(0, Math::DeltaAngle(in[i], out[i]), 0.01f) << "axis " << i;
        }
    }
}

TEST(MathRotationTest, LookRotationMapsForwardAndKeepsUp) {
    struct Case {
        Vec3 forward, up;
    };
    // Several forwards are not unit length, and some are not at right angles to the given up, so
    // both normalising and straightening are covered.
    const std::vector<Case> cases = {
        {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}},
        {{1, 1, 1}, {0, 1, 0}}, {{0, -3, 1}, {0, 1, 0}}, {{2, 0, 1}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "forward " << c.forward.x << "," << c.forward.y << "," << c.forward.z);
        const Quat q = Math::LookRotation(c.forward, c.up);
        ExpectVecNear(Math::Normalize(c.forward), q * kForward);
        const Vec3 up = q * kUp;
        EXPECT_NEAR(0, glm::dot(up, Math::Normalize(c.forward)), kTol);
        // The chosen up is the given up with its forward part taken out.
        ExpectVecNear(Math::Normalize(Math::ProjectOnPlane(c.up, c.forward)), up);
    }
    // With no up given, the world's up is used, so looking right is a plain yaw of 90.
    ExpectSameRotation(Math::Euler(0, 90, 0), Math::LookRotation(kRight));
}

TEST(MathRotationTest, LookRotationDegenerateInputsAreFinite) {
    ExpectSameRotation(Quat(), Math::LookRotation(Vec3(0)));
    // When forward and up lie on one line their cross product is zero and gives no right axis, so
    // another one has to be found. The roll is then a free choice, and the loop checks only that
    // forward is met.
    const std::vector<std::pair<Vec3, Vec3>> parallel = {
        {kUp, kUp}, {-kUp, kUp}, {{0, 5, 0}, kUp}, {{1, 2, 3}, {2, 4, 6}}, {{1, -1, 0}, {-1, 1, 0}}};
    for (auto [f, up] : parallel) {
        const Quat q = Math::LookRotation(f, up);
        ASSERT_TRUE(IsFinite(q));
        ExpectVecNear(Math::Normalize(f), q * kForward);
    }
    // Looking straight down pitches the view down: the top of the view points forward.
    ExpectVecNear(kForward, Math::LookRotation(-kUp) * kUp);
    ExpectVecNear(kForward, Math::LookRotation(kForward, Vec3(0)) * kForward);
}

TEST(MathRotationTest, FromToRotation) {
    struct Case {
        Vec3 from, to;
    };
    // Opposite vectors have a zero cross product and so no axis of their own. Lengths are to be
    // ignored, as in the row from right to four times right.
    const std::vector<Case> cases = {
        {kForward, kRight},         {kForward, -kForward},   {kUp, -kUp},
        {{1, 2, 3}, {-3, 0.5f, 2}}, {kRight, kRight * 4.0f},
    };
    for (const Case& c : cases) {
        const Quat q = Math::FromToRotation(c.from, c.to);
        ASSERT_TRUE(IsFinite(q));
        ExpectVecNear(Math::Normalize(c.to), q * Math::Normalize(c.from));
    }
    // Turning round from forward swings about up rather than flipping over.
    ExpectVecNear(kUp, Math::FromToRotation(kForward, -kForward) * kUp);
    // A zero vector gives no direction to turn from, so the result is no rotation.
    ExpectSameRotation(Quat(), Math::FromToRotation(Vec3(0), kUp));
}

TEST(MathRotationTest, InterpolationEndpointsAndShortestPath) {
    const Quat a = Math::Euler(10, 20, 30);
    const Quat b = Math::Euler(-40, 100, 5);
    ExpectSameRotation(a, Math::Slerp(a, b, 0));
    ExpectSameRotation(b, Math::Slerp(a, b, 1));
    ExpectSameRotation(b, Math::Slerp(a, b, 3));  // clamped
    ExpectSameRotation(a, Math::Lerp(a, b, -1));
    ExpectSameRotation(b, Math::Lerp(a, b, 1));

    const float total = Math::Angle(a, b);
    // Halfway in t is halfway in angle, which shows the turn runs at an even rate.
    EXPECT_NEAR(total / 2, Math::Angle(a, Math::Slerp(a, b, 0.5f)), 0.01f);

    // -b is the same rotation as b; both must go the short way.
    const Quat yaw0 = Math::Euler(0, 0, 0), yaw90 = -Math::Euler(0, 90, 0);
    // Taken as it stands, the negated quaternion describes a turn of -270 degrees, whose middle is
    // -135 and not 45. The sign has to be flipped before blending.
    ExpectSameRotation(Math::Euler(0, 45, 0), Math::Slerp(yaw0, yaw90, 0.5f));
    ExpectSameRotation(Math::Euler(0, 45, 0), Math::Lerp(yaw0, yaw90, 0.5f));
    // A blend of two unit quaternions is shorter than 1, so it must be normalised to remain a
    // rotation.
    EXPECT_NEAR(1.0f, glm::length(Math::Lerp(yaw0, yaw90, 0.3f)), kTol);
}

TEST(MathRotationTest, RotateTowardsStopsAtTarget) {
    const Quat from = Quat(), to = Math::Euler(0, 90, 0);
    // The third argument is a limit in degrees, so 30 of the 90 are covered, while 500 stops at
    // the target.
    EXPECT_NEAR(30, Math::Angle(from, Math::RotateTowards(from, to, 30)), 0.01f);
    ExpectSameRotation(to, Math::RotateTowards(from, to, 500));
    ExpectSameRotation(to, Math::RotateTowards(to, to, 5));
    EXPECT_NEAR(90, Math::Angle(from, to), 0.01f);
    // For half a degree the cosine of the half angle is about 0.99999, so close to 1 that an arc
    // cosine in float loses digits; hence the separate check.
    EXPECT_NEAR(0.5f, Math::Angle(Quat(), Math::Euler(0.5f, 0, 0)), 1e-3f);
}

// ---- Transforms ----

TEST(MathTransformTest, TrsScalesRotatesThenTranslates) {
    const Mat4 m = Math::TRS({10, 0, 0}, Math::Euler(0, 90, 0), {2, 2, 2});
    // Forward is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and then moved by 10 to x =
    // 12. Moving before turning would end elsewhere.
    ExpectVecNear({12, 0, 0}, Math::TransformPoint(m, kForward));
    ExpectVecNear(kForward, Math::InverseTransformPoint(m, {12, 0, 0}));

    const Quat r = Math::Euler(30, -60, 15);
    const Vec3 d(0.3f, -2, 5);
    // Directions take the rotation alone, so they need no matrix and are not moved or scaled.
    ExpectVecNear(d, Math::InverseTransformDirection(r, Math::TransformDirection(r, d)));
    ExpectVecNear(r * d, Math::TransformDirection(r, d));
    ExpectVecNear(d, Math::Rotate(Math::Inverse(r), r * d));
}

// ---- Cameras ----

class MathCameraTest : public testing::Test {
protected:
    const Vec3 camPos{5, 2, -3};
    // Pitched and yawed away from the axes, so a mix-up of axes or a missing rotation shows in the
    // results.
    const Quat camRot = Math::Euler(15, 40, 0);
    const float fov = 60, nearPlane = 0.3f, farPlane = 1000, width = 1280, height = 720;

    // Screen points are in pixels from the lower left corner, with z as the distance ahead of the
    // camera.
    Vec3 ToWorld(Vec3 screen) const {
        return Math::ScreenToWorldPoint(screen, camPos, camRot, fov, nearPlane, farPlane, width, height);
    }
    Vec3 ToScreen(Vec3 world) const {
        return Math::WorldToScreenPoint(world, camPos, camRot, fov, nearPlane, farPlane, width, height);
    }
};

TEST_F(MathCameraTest, ScreenCentreIsStraightAhead) {
    ExpectVecNear(camPos + camRot * Vec3(0, 0, 10), ToWorld({width / 2, height / 2, 10}));
    const Ray ray = Math::ScreenPointToRay({width / 2, height / 2}, camPos, camRot, fov, nearPlane, farPlane,
                                           width, height);
    ExpectVecNear(camRot * kForward, ray.direction);
    // The ray starts on the near plane, 0.3 in front of the camera, and not at the camera itself.
    ExpectVecNear(camPos + camRot * kForward * nearPlane, ray.origin);
}

TEST_F(MathCameraTest, ScreenEdgesFollowFieldOfView) {
    // The top edge is half the vertical field of view above forward; right is on the right.
    const Vec3 top = ToWorld({width / 2, height, 1});
    // The field of view is the full vertical angle, so the top edge is 30 of its 60 degrees above
    // forward.
    EXPECT_NEAR(fov / 2, Math::Angle(camRot * kForward, top - camPos), 0.01f);
    EXPECT_GT(glm::dot(top - camPos, camRot * kUp), 0.0f);
    const Vec3 right = ToWorld({width, height / 2, 1});
    EXPECT_GT(glm::dot(right - camPos, camRot * kRight), 0.0f);
}

TEST_F(MathCameraTest, ScreenWorldRoundTrips) {
    const std::vector<Vec3> screens = {
        {640, 360, 10}, {0, 0, 1}, {1280, 720, 50}, {100, 600, 0.5f}, {900, 50, 300}};
    for (const Vec3& s : screens) {
        SCOPED_TRACE(testing::Message() << s.x << "," << s.y << "," << s.z);
        const Vec3 back = ToScreen(ToWorld(s));
        EXPECT_NEAR(s.x, back.x, 0.05f);
        EXPECT_NEAR(s.y, back.y, 0.05f);
        // The allowed error grows with distance, since float precision does: 0.0005 at 0.5 and 0.3
        // at 300.
        EXPECT_NEAR(s.z, back.z, 1e-3f * s.z);
    }
}

TEST_F(MathCameraTest, RayPassesThroughScreenPoint) {
    const Vec2 pixel(200, 500);
    const Ray ray = Math::ScreenPointToRay(pixel, camPos, camRot, fov, nearPlane, farPlane, width, height);
    EXPECT_NEAR(1.0f, glm::length(ray.direction), kTol);
    // Every point on the ray falls on the same pixel, so the distance of 25 is arbitrary and only
    // x and y are compared.
    const Vec3 screen = ToScreen(ray.origin + ray.direction * 25.0f);
    EXPECT_NEAR(pixel.x, screen.x, 0.05f);
    EXPECT_NEAR(pixel.y, screen.y, 0.05f);
}

TEST_F(MathCameraTest, ProjectionMatchesViewTimesPerspective) {
    // The renderer's path (clip = P * V * world) must land on the same pixel.
    const Vec3 world(8, 3, 12);
    const Vec4 clip = Math::Perspective(fov, width / height, nearPlane, farPlane) *
                      Math::ViewMatrix(camPos, camRot) * Vec4(world, 1);
    const Vec3 screen = ToScreen(world);
    // Dividing by w gives -1 to 1 across the screen; this maps 0 to the centre pixel at 640.
    EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * width, screen.x, 0.05f);
    EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f * height, screen.y, 0.05f);
    EXPECT_GT(clip.z / clip.w, -1.0f);
    EXPECT_LT(clip.z / clip.w, 1.0f);
    // Depth runs from -1 at the near plane, and view space looks along +Z, so the near point has a
    // positive z.
    const Vec4 nearClip = Math::Perspective(fov, 1, nearPlane, farPlane) * Vec4(0, 0, nearPlane, 1);
    EXPECT_NEAR(-1.0f, nearClip.z / nearClip.w, kTol);
    // A point at the camera itself has no depth to divide by, yet the result must stay finite.
    EXPECT_TRUE(std::isfinite(ToScreen(camPos).x));
}
