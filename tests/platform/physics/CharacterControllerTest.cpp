/*
 * Moves a capsule character against boxes, capsules and triggers and checks where it ends up and
 * what it reports touching. Walk does the driving: each frame it steps the engine, then calls Move
 * with that frame's displacement, and the tests compare the final position with speed times time.
 * Obstacles are added before the walk that meets them, and SetPosition moves the player to a new
 * lane between walks.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"

namespace {

// A floor whose top is at y = 0, and a player capsule (radius 0.4, height 1.8) whose
// object sits at the capsule's centre.
class CharacterControllerTest : public ::testing::Test {
protected:
    Engine engine;
    CharacterController* player = nullptr;

    void SetUp() override {
        Block("floor", {0, -0.5f, 0}, {40, 1, 40});
        GameObject* go = GameObject::Create("Player");
        // Half the height is 0.9, so the feet start 0.05 m above the floor and not inside it.
        go->transform().SetPosition({0, 0.95f, 0});
        player = go->AddComponent<CharacterController>();
    }
    BoxCollider* Block(const char* name, Vec3 pos, Vec3 size) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(pos);
        auto* b = go->AddComponent<BoxCollider>();
        b->SetSize(size);
        b->SetStatic(true);
        return b;
    }
    Vec3 Pos() const { return player->transform().position(); }
    // Walks for `frames` frames at `velocity` m/s with gravity, as a walker would.
    void Walk(Vec3 velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(Time::kFixedStep);
            // Gravity is a steady 9.81 m/s downwards, about 0.16 m a frame, and does not build up.
            // The constant push keeps the feet pressed to the floor, which the grounded checks
            // rely on.
            player->Move((velocity + Vec3(0, -9.81f, 0)) * Time::kFixedStep);
        }
    }
    float FeetY() const { return Pos().y - 0.9f; }
};

TEST_F(CharacterControllerTest, StandsOnTheGroundUnderGravity) {
    player->transform().SetPosition({0, 3, 0});
    // The feet fall 2.1 m at 9.81 m/s, which takes about 13 frames; the remaining ones show that
    // the player rests there.
    Walk({0, 0, 0}, 90);
    EXPECT_TRUE(player->isGrounded());
    EXPECT_TRUE(player->collisionFlags() & CollisionBelow);
    EXPECT_NEAR(FeetY(), 0.0f, 0.05f);
    EXPECT_NEAR(player->groundNormal().y, 1.0f, 1e-3f);
}

TEST_F(CharacterControllerTest, WalksOnFlatGroundAndStaysGrounded) {
    Walk({0, 0, 3}, 60);
    EXPECT_NEAR(Pos().z, 3.0f, 0.05f);
    EXPECT_NEAR(FeetY(), 0.0f, 0.05f);
    EXPECT_TRUE(player->isGrounded());
}

TEST_F(CharacterControllerTest, IsBlockedByAWallAndSlidesAlongIt) {
    Block("wall", {0, 1.5f, 3}, {10, 3, 0.5f});  // near face at z = 2.75
    // 90 frames at 4 m/s ask for 6 m, so the wall at 2.35 m from the centre's start is what ends
    // the walk.
    Walk({0, 0, 4}, 90);
    EXPECT_NEAR(Pos().z, 2.75f - 0.4f, 0.06f);
    EXPECT_TRUE(player->collisionFlags() & CollisionSides);

    const float zAtWall = Pos().z;
    Walk({2, 0, 2}, 60);  // diagonally into the wall: the sideways part survives
    EXPECT_NEAR(Pos().x, 2.0f, 0.15f);
    EXPECT_NEAR(Pos().z, zAtWall, 0.06f);
}

TEST_F(CharacterControllerTest, ClimbsStepsButNotWalls) {
    Block("step", {0, 0.1f, 5}, {4, 0.2f, 6});    // 0.2 m: below stepOffset
    Block("ledge", {10, 0.5f, 3}, {4, 1.0f, 2});  // 1 m: a wall
    Walk({0, 0, 3}, 90);
    // The step begins at z = 2, so reaching 4.5 (1.5 s at 3 m/s) means that climbing cost no
    // forward distance.
    EXPECT_NEAR(Pos().z, 4.5f, 0.1f);
    EXPECT_NEAR(FeetY(), 0.2f, 0.06f);

    player->transform().SetPosition({10, 0.95f, 0});
    Walk({0, 0, 3}, 90);
    // The ledge's face is at z = 2 and the radius is 0.4, so the centre should stop near 1.6.
    EXPECT_LT(Pos().z, 2.0f - 0.35f);
    EXPECT_NEAR(FeetY(), 0.0f, 0.06f);
}

TEST_F(CharacterControllerTest, IgnoredCollidersAndTriggersDoNotBlock) {
    GameObject* npc = GameObject::Create("npc");
    npc->transform().SetPosition({0, 1, 2});
    auto* npcBody = npc->AddComponent<CapsuleCollider>();
    // Placed 3 m to the side so that each walk meets only one obstacle, the npc at x = 0 or the
    // zone at x = 3.
    BoxCollider* zone = Block("zone", {3, 1, 2}, {2, 2, 0.5f});
    zone->isTrigger = true;

    Physics::IgnoreCollision(npcBody, player);
    Walk({0, 0, 3}, 60);
    EXPECT_GT(Pos().z, 2.9f) << "walked through the ignored character";

    player->transform().SetPosition({3, 0.95f, 0});
    Walk({0, 0, 3}, 60);
    EXPECT_GT(Pos().z, 2.9f) << "walked through the trigger";

    Physics::IgnoreCollision(npcBody, player, false);
    player->transform().SetPosition({0, 0.95f, 0});
    Walk({0, 0, 3}, 60);
    // The radii, 0.5 for the npc and 0.4 for the player, add up to 0.9, so contact comes at about
    // z = 1.1.
    EXPECT_LT(Pos().z, 1.2f) << "blocked again once collisions are back on";
}

TEST_F(CharacterControllerTest, OwnChildCollidersDoNotBlockAndRaysMeetTheBody) {
    GameObject* hitbox = GameObject::Create("hitbox", &player->transform());
    // The child sits right in the walking direction and moves along with the player, so if it
    // counted as an obstacle the walk would stall.
    hitbox->transform().SetLocalPosition({0, 0, 1});
    hitbox->AddComponent<BoxCollider>();
    Walk({0, 0, 3}, 30);
    EXPECT_NEAR(Pos().z, 1.5f, 0.05f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Pos() + Vec3(-5, 0, 0), {1, 0, 0}, hit));
    // The controller is a collider itself, so a ray at the body reports it and not the child,
    // which lies further ahead in z.
    EXPECT_EQ(hit.collider, player);
}

TEST_F(CharacterControllerTest, IsPushedOutOfAColliderThatAppearsAroundIt) {
    Block("crate", {0.5f, 0.5f, 0}, {1, 1, 1});  // overlaps the capsule's side
    // Only gravity is asked for, so any sideways movement comes from Move resolving the overlap.
    // The crate's face is at x = 0, which puts the freed centre near -0.4.
    Walk({0, 0, 0}, 10);
    EXPECT_LT(Pos().x, -0.35f);
}

}  // namespace
