/*
 * Drives two components that turn an object, one by dragging the pointer and one by a fixed angle
 * per frame, and reads the result back as a yaw angle. Each case creates its own object, since
 * turns add up, and destroys it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "shooting/DragWeapon.h"
#include "shooting/Rotate.h"

namespace {

// Zero faces +Z and positive angles turn toward +X, in the range -180 to 180.
float Yaw(const GameObject* go) {
    const Vec3 f = go->transform().forward();
    return std::atan2(f.x, f.z) * Math::kRad2Deg;
}

class PreviewWidgetsTest : public ::testing::Test {
protected:
    void Frame() { engine.Step(Time::kFixedStep); }
    Engine engine;
};

TEST_F(PreviewWidgetsTest, DragTurnsAboutTheVerticalAxisByBothPointerDirections) {
    // The expected yaw is -0.4 degrees times the sum of x and y: (10 + 10) gives -8 and (-5 + 0)
    // gives 2.
    const std::pair<Vec2, float> cases[] = {
        {{10, -10}, 0},  // right and down cancel
        {{10, 10}, -8},  // right and up add
        {{-5, 0}, 2},    // left turns the other way
    };
    for (const auto& [move, yaw] : cases) {
        GameObject* gun = GameObject::Create("Gun");
        auto* drag = gun->AddComponent<DragWeapon>();
        drag->_sensitivity = 5;  // overwritten before the first frame
        Frame();
        Input::MovePointer(Vec2(100, 100));
        drag->OnPointerDown();
        Input::MovePointer(Vec2(100, 100) + move);
        Frame();
        drag->OnPointerUp();
        // A jump of about 200 units after the release must add no turn.
        Input::MovePointer(Vec2(300, 300));
        Frame();
        EXPECT_NEAR(Yaw(gun), yaw, 1e-3f) << move.x << "," << move.y;
        GameObject::Destroy(gun);
    }
}

TEST_F(PreviewWidgetsTest, RotateTurnsPerFrameEvenWhenTimeStands) {
    const std::pair<float, float> cases[] = {{0, 0}, {2, 6}, {-1, -3}};
    Time::SetTimeScale(0);
    for (const auto& [speed, yaw] : cases) {
        GameObject* stand = GameObject::Create("Stand");
        stand->AddComponent<Rotate>()->speed = speed;
        // Three frames at speed 2 give 6 degrees, although the time scale is zero.
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_NEAR(Yaw(stand), yaw, 1e-3f) << speed;
        GameObject::Destroy(stand);
    }
}

}  // namespace
