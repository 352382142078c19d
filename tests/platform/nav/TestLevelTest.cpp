/*
 * Loads the real level from the content folder, steps it twice so the mesh is baked, and checks
 * that nothing warned, that the player start stands on the tower and that no complete path leads
 * up to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/ContentFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Physics.h"

namespace {

// The shipped test level: loads cleanly, bakes, and its rooftop start is an island.
TEST(TestLevel, LoadsBakesAndPutsThePlayerStartOnARoof) {
    Engine engine;
    ContentFolder content;
    std::string error;
    ASSERT_TRUE(content.Open(SNIPER_SOURCE_CONTENT, error)) << error;
    engine.SetContent(&content);
    // Kept as one string so that a failed comparison prints every warning in full.
    std::string warnings;
    Log::Sink previous = Log::SetSink([&](bool warning, const std::string& line) {
        if (warning) warnings += line + "\n";
    });
    ASSERT_TRUE(engine.LoadScene("TestLevel"));
    engine.Step(Time::kFixedStep);
    engine.Step(Time::kFixedStep);
    Log::SetSink(previous);
    EXPECT_EQ(warnings, "");
    ASSERT_TRUE(NavMesh::Get().HasMesh());

    GameObject* start = GameObject::Find("PlayerStart");
    ASSERT_NE(start, nullptr);
    RaycastHit hit;
    // The ray begins 1 m above the start so that it does not begin inside the roof, and reaches 4
    // m below it.
    ASSERT_TRUE(Physics::Raycast(start->transform().position() + Vec3(0, 1, 0), {0, -1, 0}, hit, 5));
    EXPECT_EQ(hit.gameObject()->name, "Tower");

    std::vector<Vec3> corners;
    NavMeshPathStatus status;
    EXPECT_TRUE(NavMesh::CalculatePath({-40, 0, -40}, {40, 0, 40}, corners, &status));
    // Same starting corner as the complete path above, so the failure comes from the roof and not
    // from where the path begins.
    EXPECT_FALSE(NavMesh::CalculatePath({-40, 0, -40}, start->transform().position(), corners, &status));
    EXPECT_EQ(status, NavMeshPathStatus::PathPartial);
}

}  // namespace
