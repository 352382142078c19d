/*
 * Checks how an object's world placement follows from its parent, what reparenting keeps, how path
 * lookup treats inactive objects and when the transform version rises. The fixture creates a
 * parent and a child that are not yet linked, and each test that needs the link makes it itself.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/math/Math.h"

namespace {
// Compares each component within 1e-4, since rotated positions carry rounding errors and rarely
// match exactly.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

class TransformTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
};

TEST_F(TransformTest, WorldFollowsParentTranslationRotationAndScale) {
    parent->transform().SetPosition({5, 0, 0});
    parent->transform().SetRotation(Math::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition({0, 0, 1});
    ExpectNear(child->transform().position(), {7, 0, 0});  // +Z turned to +X, doubled
    ExpectNear(child->transform().forward(), {1, 0, 0});
    parent->transform().SetPosition({0, 0, 0});
    // Only the turned and doubled offset remains once the parent is at the origin, so the child's
    // position must not be left over from the earlier query.
    ExpectNear(child->transform().position(), {2, 0, 0});
}

TEST_F(TransformTest, ReparentKeepingOrNotKeepingWorldPlacement) {
    parent->transform().SetPosition({1, 1, 1});
    child->transform().SetPosition({3, 0, 0});
    child->transform().SetParent(&parent->transform(), true);
    ExpectNear(child->transform().position(), {3, 0, 0});
    // Keeping the world placement changes the local one: (3, 0, 0) minus (1, 1, 1) is (2, -1, -1).
    ExpectNear(child->transform().localPosition(), {2, -1, -1});
    child->transform().SetParent(nullptr, false);
    // Detaching with false keeps the local numbers, which now count as world coordinates, so the
    // object jumps.
    ExpectNear(child->transform().position(), {2, -1, -1});
}

TEST_F(TransformTest, CannotParentToOwnDescendant) {
    child->transform().SetParent(&parent->transform());
    // This link would close a loop, so it is refused and the parent stays a root.
    parent->transform().SetParent(&child->transform());
    EXPECT_EQ(parent->transform().parent(), nullptr);
}

TEST_F(TransformTest, FindByPathAndActiveInHierarchy) {
    child->transform().SetParent(&parent->transform());
    GameObject* leaf = GameObject::Create("Leaf", &child->transform());
    // A transform's search path starts below that transform, while the global search on the next
    // line starts with the root's name.
    EXPECT_EQ(parent->transform().Find("Child/Leaf"), &leaf->transform());
    EXPECT_EQ(GameObject::Find("Parent/Child/Leaf"), leaf);
    parent->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(leaf->activeSelf());
    // The leaf's own flag is still on, yet the global search passes over it because an ancestor is
    // inactive.
    EXPECT_EQ(GameObject::Find("Leaf"), nullptr);
}

TEST_F(TransformTest, InverseTransformPointUndoesTransformPoint) {
    parent->transform().SetPosition({1, 2, 3});
    parent->transform().SetEulerAngles({10, 20, 30});
    Vec3 local(0.5f, -1, 4);
    ExpectNear(parent->transform().InverseTransformPoint(parent->transform().TransformPoint(local)), local);
}

TEST_F(TransformTest, MovingAParentCountsAsMovingItsChildren) {
    child->transform().SetParent(&parent->transform());
    uint64_t before = child->transformVersion();
    parent->transform().SetPosition({0, 1, 0});
    // Only the parent was moved, so a cache keyed on the child's version would go stale if this
    // number did not rise.
    EXPECT_GT(child->transformVersion(), before);
}
}  // namespace
