/*
 * Runs rays, sphere casts, overlaps, line casts and sight lines against colliders placed in a live
 * Engine, and compares the answers with distances worked out by hand. A fixture test builds its
 * scene through the Box, Sphere and Capsule helpers or directly through GameObject, then asks the
 * static Physics functions. A transform moved after a query reaches the physics side through
 * engine.Step or Physics::SyncTransforms, so the tests call one of them before asking again. The
 * largest test scatters hundreds of colliders and holds the answers of Physics against
 * BruteForceHits, which tries each collider in turn.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/math/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeQueries.h"
#include "platform/physics/SphereCollider.h"

namespace {

class PhysicsQueryTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each starts with an engine of its
    // own and meets no colliders left by the test before.
    Engine engine;

    // Size is the full edge length, not the half extent: a box at z 10 with size 2 is met by a ray
    // from the origin at 9. The layer matters only to the tests that pass a mask.
    BoxCollider* Box(const char* name, Vec3 pos, Vec3 size, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->layer = layer;
        go->transform().SetPosition(pos);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    SphereCollider* Sphere(const char* name, Vec3 pos, float radius) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(pos);
        auto* s = go->AddComponent<SphereCollider>();
        s->SetRadius(radius);
        return s;
    }
    // Height is the whole length with both caps included: radius 0.5 and height 4 around y 0 put
    // the top at y 2, so a ray falling from y 10 travels 8.
    CapsuleCollider* Capsule(const char* name, Vec3 pos, float radius, float height, CapsuleDirection dir) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(pos);
        auto* c = go->AddComponent<CapsuleCollider>();
        c->SetRadius(radius);
        c->SetHeight(height);
        c->SetDirection(dir);
        return c;
    }
};

// One ray and its expected answer. When expectHit is null, distance and normal are not read, so
// the miss rows fill them with zeros.
struct RayCase {
    const char* what;
    Vec3 origin, direction;
    float maxDistance;
    const char* expectHit;  // object name, or null for a miss
    float distance;
    // All zeros means the normal is not compared. The turned box uses this, since its ray lands on
    // an edge between two faces.
    Vec3 normal;
};

TEST_F(PhysicsQueryTest, RaysHitAndMissEachShape) {
    Box("box", {0, 0, 10}, {2, 2, 2});
    Sphere("sphere", {10, 0, 0}, 1);
    Capsule("capsule", {-10, 0, 0}, 0.5f, 4, CapsuleDirection::Y);
    GameObject* turned = GameObject::Create("turned");
    turned->transform().SetPosition({0, 0, -10});
    // Angles are in degrees. Turned by 45, the box of size 2 points an edge at the origin, half a
    // diagonal (the root of 2, about 1.414) from its centre, so the ray meets it at about 8.586
    // instead of 9.
    turned->transform().SetRotation(Math::Euler(0, 45, 0));
    turned->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    GameObject* scaled = GameObject::Create("scaled");
    scaled->transform().SetPosition({0, 10, 0});
    scaled->transform().SetLocalScale({4, 1, 1});
    // The size is left at its default of one unit, so the scale of 4 stretches the box over x from
    // -2 to 2. The ray at x 1.9 hits only if the scale is applied, and meets the underside at y
    // 9.5.
    scaled->AddComponent<BoxCollider>();

    const float diag = std::sqrt(2.0f);
    // The rows sit close to the limits. A direction of length 7 must still give 9, so distance is
    // in world units; a maximum of 8.9 stops just short of the face at 9; the sphere of radius 1
    // is passed at 1.1. A ray that starts inside a box and a direction of zero length both count
    // as misses.
    const RayCase cases[] = {
        {"box face", {0, 0, 0}, {0, 0, 1}, 100, "box", 9, {0, 0, -1}},
        {"unnormalised direction", {0, 0, 0}, {0, 0, 7}, 100, "box", 9, {0, 0, -1}},
        {"box beyond max distance", {0, 0, 0}, {0, 0, 1}, 8.9f, nullptr, 0, {}},
        {"box passed beside", {1.5f, 0, 0}, {0, 0, 1}, 100, nullptr, 0, {}},
        {"box behind the ray", {0, 0, 20}, {0, 0, 1}, 100, nullptr, 0, {}},
        {"ray starting inside the box", {0, 0, 10}, {0, 0, 1}, 100, nullptr, 0, {}},
        {"sphere", {0, 0, 0}, {1, 0, 0}, 100, "sphere", 9, {-1, 0, 0}},
        {"sphere grazed off", {0, 1.1f, 0}, {1, 0, 0}, 100, nullptr, 0, {}},
        {"capsule side", {0, 1, 0}, {-1, 0, 0}, 100, "capsule", 9.5f, {1, 0, 0}},
        {"capsule cap from above", {-10, 10, 0}, {0, -1, 0}, 100, "capsule", 8, {0, 1, 0}},
        {"turned box meets its edge", {0, 0, 0}, {0, 0, -1}, 100, "turned", 10 - diag, {}},
        {"scaled box is wider", {1.9f, 0, 0}, {0, 1, 0}, 100, "scaled", 9.5f, {0, -1, 0}},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, nullptr, 0, {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that no row can pass on values left by the row before.
        RaycastHit hit;
        const bool got = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance);
        ASSERT_EQ(got, c.expectHit != nullptr);
        // After a miss there is no collider to ask for its name, so the comparisons below must not
        // run.
        if (!got) continue;
        EXPECT_EQ(hit.gameObject()->name, c.expectHit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        if (c.normal != Vec3(0, 0, 0)) {
            EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-3f);
            EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-3f);
            EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-3f);
        }
        // The point must lie on the ray at the expected distance. The direction is normalised
        // first because one row gives it length 7; without that its point would be expected at z
        // 63 instead of 9.
        const Vec3 expectPoint = c.origin + Math::Normalize(c.direction) * c.distance;
        EXPECT_NEAR(glm::length(hit.point - expectPoint), 0, 1e-3f);
    }
}

// The farthest object is created first, so a list in creation order would fail. "aside" covers x
// from 4.5 to 5.5 and is nearer than two of the hits, yet must not appear.
TEST_F(PhysicsQueryTest, AllHitsComeNearestFirstWhateverTheCreationOrder) {
    Box("far", {0, 0, 30}, {1, 1, 1});
    Box("near", {0, 0, 10}, {1, 1, 1});
    Sphere("middle", {0, 0, 20}, 1);
    Box("aside", {5, 0, 15}, {1, 1, 1});

    const std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject()->name, "near");
    EXPECT_EQ(hits[1].gameObject()->name, "middle");
    EXPECT_EQ(hits[2].gameObject()->name, "far");
    EXPECT_NEAR(hits[1].distance, 19, 1e-3f);

    // The vector starts with eight entries to show that this overload replaces the contents and
    // does not append. With a maximum of 25 the hits at 9.5 and 19 remain, and the far box, whose
    // face is at 29.5, drops out.
    std::vector<RaycastHit> reused(8);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, reused, 25), 2u);
    EXPECT_EQ(reused.size(), 2u);
}

TEST_F(PhysicsQueryTest, LayerMasksTriggersAndTags) {
    BoxCollider* wall = Box("wall", {0, 0, 5}, {4, 4, 0.5f}, 3);
    wall->gameObject()->tag = "Wall";
    // The zone stands in front of the wall: its face is at z 1.5 and the wall's at 4.75. Whichever
    // is reported therefore tells whether triggers took part.
    BoxCollider* zone = Box("zone", {0, 0, 2}, {4, 4, 1}, 0);
    zone->isTrigger = true;

    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->tag, "Wall") << "triggers are skipped by default";
    // The mask leaves out the wall's layer 3 but includes the zone's layer 0, so this also shows
    // that a matching layer does not bring a trigger in.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::GetMask({0, 1, 2})));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::GetMask({3})));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::kAll, true));
    EXPECT_EQ(hit.collider, zone);

    wall->gameObject()->layer = 7;  // read at query time
    // No step or sync comes between the change of layer and this query, so a layer copied when the
    // collider joined would still match the mask and fail here.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::GetMask({3})));
}

TEST_F(PhysicsQueryTest, IgnoredPairsAreSkippedByCastsOnBehalfOfEither) {
    CapsuleCollider* body = Capsule("body", {0, 0, 0}, 0.5f, 2, CapsuleDirection::Y);
    SphereCollider* head = Sphere("head", {0, 0, 3}, 0.3f);
    BoxCollider* wall = Box("wall", {0, 0, 6}, {2, 2, 0.2f});

    Physics::IgnoreCollision(body, head);
    // Asked with the two swapped, because the setting belongs to the pair and not to an order of
    // arguments.
    EXPECT_TRUE(Physics::GetIgnoreCollision(head, body));
    RaycastHit hit;
    // The ray starts at z 0.6, just outside the body's radius of 0.5, and would meet the head at
    // 2.7. The last argument names the collider the ray is cast for, which is what makes the
    // ignored pair count.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0.6f}, {0, 0, 1}, hit, 100, LayerMask::kAll, false, body));
    EXPECT_EQ(hit.collider, wall);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0.6f}, {0, 0, 1}, hit)) << "other casts still see the head";
    EXPECT_EQ(hit.collider, head);
    // From z -5 the ray crosses the body first and then the head. Both must be passed over before
    // the wall's face at 5.9 is reported.
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, 100, LayerMask::kAll, false, body))
        << "the caster's own collider is skipped";
    EXPECT_EQ(hit.collider, wall);

    Physics::IgnoreCollision(body, head, false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0.6f}, {0, 0, 1}, hit, 100, LayerMask::kAll, false, body));
    EXPECT_EQ(hit.collider, head);

    // The pair was just released, so it is set again here. Otherwise the final check would hold
    // without the disabling having done anything.
    Physics::IgnoreCollision(body, head);
    head->SetEnabled(false);
    head->SetEnabled(true);
    EXPECT_FALSE(Physics::GetIgnoreCollision(body, head)) << "disabling ends the setting";
}

TEST_F(PhysicsQueryTest, MovedAndReshapedCollidersFollow) {
    BoxCollider* box = Box("box", {0, 0, 10}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box->transform().SetPosition({0, 0, 20});
    // The step carries the new position over to the queries. Half the box's size is 0.5, so the
    // face is met at 20 - 0.5 = 19.5.
    engine.Step(Time::kFixedStep);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);

    box->transform().SetPosition({0, 0, 30});  // same frame as the last query
    // No step runs here, so the sync alone has to pick up a second move within the frame: 30 - 0.5
    // = 29.5.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);

    // A new size counts at the next query without a sync. The depth of 5 brings the face forward
    // by 2.5, to 27.5.
    box->SetSize({1, 1, 5});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 27.5f, 1e-3f);

    box->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box->gameObject()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    GameObject::Destroy(box->gameObject());
    // The ray is cast again only after a step, by which time the destroyed object must be out of
    // the world.
    engine.Step(Time::kFixedStep);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(PhysicsQueryTest, TurningCapsulesKeepTheirShapeUntilResized) {
    CapsuleCollider* body = Capsule("body", {0, 0, 0}, 0.5f, 2, CapsuleDirection::Y);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 10, 0}, 0.1f, {0, -1, 0}, hit));
    // Taken after a sweep has used the capsule, as the baseline for the loop. The loop compares
    // addresses, so building an equal shape anew would fail as well.
    const btConvexShape* shape = body->bulletShape();
    // A walker turns a little every frame: the segment's rounding changes, its size not.
    for (int i = 1; i <= 40; ++i) {
        body->transform().SetRotation(Math::Euler({0, i * 7.3f, 0}));
        body->transform().SetPosition({i * 0.01f, 0, 0});
        Physics::SyncTransforms();
        EXPECT_EQ(body->bulletShape(), shape) << "turn " << i;
    }
    // After 40 moves of 0.01 the body stands at x 0.4. Its top is at y 1 and the swept sphere has
    // radius 0.1, so the sphere's centre stops at 1.1, having travelled 8.9.
    ASSERT_TRUE(Physics::SphereCast({0.4f, 10, 0}, 0.1f, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 8.9f, 1e-2f);
    // Resizing is the case where the kept shape must not be used again: the top rises to y 2 and
    // the sweep shortens to 10 - 2.1 = 7.9.
    body->SetHeight(4);
    ASSERT_TRUE(Physics::SphereCast({0.4f, 10, 0}, 0.1f, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 7.9f, 1e-2f);
}

TEST_F(PhysicsQueryTest, SweepsAndOverlapsFindMovedColliders) {
    SphereCollider* ball = Sphere("ball", {0, 0, 10}, 0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));  // synced where it was
    for (int i = 1; i <= 3; ++i) {
        // Each jump covers 20 units, many times the ball's size, so an entry left at an old place
        // cannot be mistaken for the new one. Ray, overlap and sweep are each asked, so that none
        // of them can lag behind the others.
        ball->transform().SetPosition({20.0f * i, 0, 10});
        engine.Step(Time::kFixedStep);
        ASSERT_TRUE(Physics::Raycast({20.0f * i, 0, 0}, {0, 0, 1}, hit)) << "step " << i;
        EXPECT_EQ(Physics::OverlapSphere({20.0f * i, 0, 10}, 0.1f).size(), 1u) << "step " << i;
        EXPECT_TRUE(Physics::OverlapSphere({0, 0, 10}, 0.1f).empty()) << "step " << i;
        ASSERT_TRUE(Physics::SphereCast({20.0f * i, 0, 0}, 0.2f, {0, 0, 1}, hit)) << "step " << i;
        // The centre of the swept sphere stops where the radii touch: 10 - 0.5 - 0.2 = 9.3.
        EXPECT_NEAR(hit.distance, 9.3f, 1e-2f);
    }
}

// A collider that left (its object turned off) and joined again waits to be built like a
// newcomer: moved meanwhile, it is met where it stands, by rays and sweeps alike.
TEST_F(PhysicsQueryTest, AColliderThatJoinsAgainIsBuiltWhereItStands) {
    SphereCollider* ball = Sphere("ball", {0, 0, 10}, 0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, hit));
    ball->gameObject()->SetActive(false);
    // This step runs while the ball is out of the world, and the move comes after it, so the ball
    // cannot be found at its new place by a position picked up before it left.
    engine.Step(Time::kFixedStep);
    ball->transform().SetPosition({5, 0, 10});
    ball->gameObject()->SetActive(true);
    engine.Step(Time::kFixedStep);
    // Nothing may remain where the ball stood before it was turned off.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    ASSERT_TRUE(Physics::SphereCast({5, 0, 0}, 0.2f, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.3f, 1e-2f);
}

TEST_F(PhysicsQueryTest, ChildCollidersFollowTheirParent) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform());
    child->transform().SetLocalPosition({0, 0, 2});
    child->AddComponent<SphereCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit));
    // The default radius is 0.5 and the child stands at z 2, so from z -10 the ray travels 12 -
    // 0.5.
    EXPECT_NEAR(hit.distance, 11.5f, 1e-3f);
    // Only the root is moved. The child's world position goes from z 2 to 7, and the sync has to
    // notice that although the child's own local position is unchanged.
    root->transform().SetPosition({0, 0, 5});
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 16.5f, 1e-3f);
}

TEST_F(PhysicsQueryTest, SphereCastsAndLineCasts) {
    Box("wall", {0, 0, 10}, {2, 2, 1});
    RaycastHit hit;
    // For a sweep, distance is how far the centre travels, while point is where the surfaces
    // touch. The wall's face is at 9.5, so the centre stops at 9.0 and the contact is at 9.5.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 100));
    EXPECT_NEAR(hit.distance, 9.0f, 0.02f);
    EXPECT_NEAR(hit.point.z, 9.5f, 0.02f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    // The wall ends at x 1. A line at x 1.3 passes beside it, but a sphere of radius 0.5 reaches
    // in to 0.8.
    EXPECT_TRUE(Physics::SphereCast({1.3f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100))
        << "a fat ray meets what a thin one misses";
    EXPECT_FALSE(Physics::Raycast({1.3f, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 8.9f));
    // The sphere already reaches z 9.7, inside the wall that begins at 9.5, and moves away from
    // it. Unlike a ray that starts inside a box, a sweep reports this overlap, with distance 0.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 9.2f}, 0.5f, {0, 0, -1}, hit, 100));
    EXPECT_EQ(hit.distance, 0) << "starting against the wall reports it at once";

    EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 20}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 9}));
    // The segment climbs as it goes and is at y 1.425 when it comes to the wall's back at z 10.5,
    // above the wall's top at y 1.
    EXPECT_FALSE(Physics::Linecast({0, 0, 20}, {0, 3, 0}));
}

// Both near colliders have their surface 1.5 from the centre, so distance cannot decide the order
// and "b", created first, must come first. A radius of 1.6 touches both and 1.4 touches neither.
TEST_F(PhysicsQueryTest, OverlapSphereFindsTouchingCollidersInJoinOrder) {
    Box("b", {2, 0, 0}, {1, 1, 1});
    Sphere("a", {0, 0, 2}, 0.5f);
    Box("far", {10, 0, 0}, {1, 1, 1});
    const std::vector<Collider*> found = Physics::OverlapSphere({0, 0, 0}, 1.6f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->gameObject()->name, "b");
    EXPECT_EQ(found[1]->gameObject()->name, "a");
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.4f).empty());
}

TEST_F(PhysicsQueryTest, SpawnedCopiesGetTheirOwnColliders) {
    engine.RegisterTemplate("Crate", [](GameObject& root) {
        root.AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    });
    GameObject::Spawn(*engine.Template("Crate"), Vec3(0, 0, 10), Quat(1, 0, 0, 0));
    GameObject::Spawn(*engine.Template("Crate"), Vec3(0, 0, 20), Quat(1, 0, 0, 0));
    const std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_EQ(hits.size(), 2u) << "the template itself is not in the world";
    EXPECT_NEAR(hits[0].distance, 9, 1e-3f);
    EXPECT_NEAR(hits[1].distance, 19, 1e-3f);
}

// Every hit, nearest first, found by testing every collider: what the grid must match.
std::vector<Collider*> BruteForceHits(Vec3 origin, Vec3 dir, float maxDistance) {
    std::vector<std::pair<float, Collider*>> found;
    for (Collider* c : PhysicsWorld::Get().Colliders()) {
        // Left unset because Ray fills them in; t is read only when Ray reports a hit.
        float t;
        Vec3 n;
        if (ShapeQueries::Ray(c->worldShape(), origin, dir, maxDistance, t, n)) found.emplace_back(t, c);
    }
    // Equal distances are settled by joinOrder. The main comparison checks lists element by
    // element, so without this rule, which RaycastAll must share, overlapping colliders could come
    // out in either order.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->joinOrder < b.second->joinOrder;
    });
    std::vector<Collider*> out;
    for (const auto& f : found) out.push_back(f.second);
    return out;
}

TEST_F(PhysicsQueryTest, ManyCollidersGiveTheSameHitsAsTestingEachOne) {
    // A fixed seed makes each run build the same scene and rays, so a failing "ray" number can be
    // found again.
    Random::Seed(11);
    std::vector<Collider*> all;
    for (int i = 0; i < 300; ++i) {
        const Vec3 p(Random::Range(-60.0f, 60.0f), Random::Range(0.0f, 4.0f), Random::Range(-60.0f, 60.0f));
        if (i % 3 == 0)
            all.push_back(Sphere("s", p, Random::Range(0.2f, 2.0f)));
        else if (i % 3 == 1)
            all.push_back(Capsule("c", p, 0.4f, Random::Range(1.0f, 4.0f), CapsuleDirection::Y));
        else
            all.push_back(Box("b", p, Vec3(Random::Range(0.5f, 9.0f), 3, Random::Range(0.5f, 9.0f))));
        all.back()->SetStatic(i % 3 == 2);  // walls: sight lines try them first
        all.back()->transform().SetRotation(Math::Euler(0, Random::Range(0.0f, 90.0f), 0));
        // Some hang under another object, as a head under its body: skipped together.
        if (i % 10 == 9) all.back()->transform().SetParent(&all[i - 1]->transform(), true);
    }
    // A pile of overlapping capsules, as characters crowding a spot.
    const Vec3 pile(10, 0, 10);
    for (int i = 0; i < 150; ++i)
        all.push_back(Capsule("p", pile + Vec3(Random::Range(-3.0f, 3.0f), 0.9f, Random::Range(-3.0f, 3.0f)),
                              0.4f, 1.8f, CapsuleDirection::Y));
    // Fires 300 rays at the scene as it stands. A third of them start in or near the pile, where
    // many colliders overlap; the rest cross the wider area. It is run again after moves and
    // removals, so it must read the current colliders and not the vector built above.
    auto compare = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int i = 0; i < 300; ++i) {
            const Vec3 o = i % 3 == 0 ? pile + Vec3(Random::Range(-4.0f, 4.0f), Random::Range(0.0f, 2.0f),
                                                    Random::Range(-4.0f, 4.0f))
                                      : Vec3(Random::Range(-80.0f, 80.0f), Random::Range(0.0f, 3.0f),
                                             Random::Range(-80.0f, 80.0f));
            const Vec3 d = Math::Normalize(
                Vec3(Random::Range(-1.0f, 1.0f), Random::Range(-0.1f, 0.1f), Random::Range(-1.0f, 1.0f)));
            // Every tenth ray is 1000 long, far past the scattered colliders, to cover a ray that
            // leaves the occupied area.
            const float len = i % 10 == 0 ? 1000.0f : Random::Range(1.0f, 80.0f);
            std::vector<Collider*> got;
            // This `all` holds the hits of one ray and hides the outer vector of colliders until
            // the end of the loop body.
            const std::vector<RaycastHit> all = Physics::RaycastAll(o, d, len);
            for (const RaycastHit& h : all) got.push_back(h.collider);
            ASSERT_EQ(got, BruteForceHits(o, d, len)) << "ray " << i;
            // The nearest-hit casts stop walking the grid early: they must still give the
            // first hit of the full list, and the first one off a skipped object.
            RaycastHit nearest;
            ASSERT_EQ(Physics::Raycast(o, d, nearest, len), !all.empty()) << "ray " << i;
            if (!all.empty()) EXPECT_EQ(nearest.collider, all.front().collider) << "ray " << i;
            if (all.empty()) continue;
            // Climbs from the first collider hit to the top of its tree, so that a parent and what
            // hangs under it are skipped as one.
            const Transform* skip = &all.front().collider->transform();
            while (skip->parent()) skip = skip->parent();
            const auto firstOff = std::find_if(all.begin(), all.end(), [&](const RaycastHit& h) {
                return !h.collider->transform().IsChildOf(*skip);
            });
            ASSERT_EQ(Physics::RaycastSkipping(*skip, o, d, nearest, len), firstOff != all.end())
                << "ray " << i;
            if (firstOff != all.end()) EXPECT_EQ(nearest.collider, firstOff->collider) << "ray " << i;
            // A sight line from `skip` to the farthest collider hit: blocked by anything
            // off both trees met before the ray enters it, however it walks the grid.
            const RaycastHit& far = all.back();
            const Transform* target = &far.collider->transform();
            while (target->parent()) target = target->parent();
            // A sight line needs a target outside the tree that is looking, so rays whose farthest
            // hit belongs to that tree are left out.
            if (far.collider->transform().IsChildOf(*skip)) continue;
            auto inTheWay = [&](const RaycastHit& h) {
                return !h.collider->transform().IsChildOf(*skip) &&
                       !h.collider->transform().IsChildOf(*target) && h.distance < far.distance;
            };
            const bool close = std::any_of(all.begin(), all.end(), [&](const RaycastHit& h) {
                return std::abs(h.distance - far.distance) < 1e-3f && h.collider != far.collider;
            });
            if (close) continue;  // a tie either way is fine
            RaycastHit seen;
            // The farthest collider is itself on the ray, so a hit is certain: either that
            // collider, when the view is clear, or something in front of it. Any blocker is
            // accepted, not just the nearest.
            ASSERT_TRUE(Physics::SightLine(*skip, *target, far.collider, o, d, seen, len)) << "ray " << i;
            const bool blocked = std::any_of(all.begin(), all.end(), inTheWay);
            EXPECT_EQ(seen.collider != far.collider, blocked) << "ray " << i;
            if (blocked)
                EXPECT_TRUE(std::any_of(
                    all.begin(), all.end(),
                    [&](const RaycastHit& h) { return inTheWay(h) && h.collider == seen.collider; }))
                    << "ray " << i;
        }
    };
    // The objects were turned and some given a parent after their colliders were added, so the
    // transforms are synced before the two ways of testing are compared.
    Physics::SyncTransforms();
    compare("as placed");
    for (int i = 0; i < 60; ++i) {
        const float reach = i % 4 == 0 ? 400.0f : 60.0f;  // some leave the level's area
        // Takes every fifth of the 300 scattered colliders, from index 0 to 295. The pile stays
        // where it is.
        all[i * 5]->transform().SetPosition({Random::Range(-reach, reach), 1, Random::Range(-reach, reach)});
    }
    Physics::SyncTransforms();
    compare("after moves");
    // Indices 1, 4 and so on up to 298, which are the scattered capsules. Their pointers stay in
    // the outer vector, so it must not be read after this.
    for (int i = 0; i < 100; ++i) GameObject::Destroy(all[i * 3 + 1]->gameObject());
    engine.Step(Time::kFixedStep);
    compare("after removals");
}

// A plain TEST and not the fixture, whose own Engine member would be alive beside the two made
// here. The inner scope ends the first engine before the second begins.
TEST(PhysicsWorldPerEngine, ANewEngineStartsEmpty) {
    {
        Engine first;
        GameObject::Create("box")->AddComponent<BoxCollider>();
        EXPECT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}));
    }
    Engine second;
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}));
}

}  // namespace
