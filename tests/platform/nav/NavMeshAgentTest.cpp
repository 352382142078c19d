/*
 * Walks agents over a small level built in code and checks where they end up, how they get there
 * and what they report. BuildLevel lays static boxes and then the object that asks for a mesh,
 * Agent adds a walker, and a first engine step leaves it on the mesh, ready for SetDestination.
 * From then on each step moves the crowd, and the tests compare position, path state and speed
 * with distances worked out from the level's sizes. A log sink installed for the length of each
 * test gathers warnings, which the tests without walkable ground count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/math/Math.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSettings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"

namespace {

constexpr float kDt = Time::kFixedStep;

// Looks at an agent from 3 m to its -x side during its own update: where the agent stands
// and how far a ray at its waist travels to the agent's collider.
class AgentWatcher : public Component {
public:
    // Has to be set before the first engine step, since OnUpdate uses it without a null check.
    NavMeshAgent* agent = nullptr;
    Vec3 seenAt{0, 0, 0};
    // Stays at -1 when the ray meets nothing, so a miss cannot pass for a distance.
    float rayDistance = -1;
    void OnUpdate() override {
        seenAt = agent->transform().position();
        RaycastHit hit;
        // The mask 1u << 9 lets the ray see layer 9 alone, so the agent under watch must be put on
        // that layer and the level's boxes cannot answer for it.
        rayDistance =
            Physics::Raycast(seenAt + Vec3(-3, 0.5f, 0), Vec3(1, 0, 0), hit, 10, 1u << 9) ? hit.distance : -1;
    }
};

// Casts a ray as it starts, before the frame's crowd step (a character that looks around
// as it appears).
class StartCaster : public Component {
public:
    // The result is dropped: what counts is that the collision world has been queried before the
    // crowd moves the agents.
    void OnStart() override { Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0)); }
};

// Ground 40 x 40 m with its top at y = 0, a wall across the middle (x -10..10 at z = 0)
// and a raised platform (top at y = 3) that no ramp reaches.
class NavMeshAgentTest : public ::testing::Test {
protected:
    Engine engine;
    std::vector<std::string> warnings;
    Log::Sink previousSink;

    void SetUp() override {
        // The sink captures the fixture and takes the place of the previous one; lines that are
        // not warnings are dropped.
        previousSink = Log::SetSink([this](bool warning, const std::string& line) {
            if (warning) warnings.push_back(line);
        });
    }
    // The sink must be put back here, because its lambda points at this fixture, which is
    // destroyed after TearDown.
    void TearDown() override { Log::SetSink(previousSink); }

    void BuildLevel() {
        Block("Ground", {0, -0.5f, 0}, {40, 1, 40});
        Block("Wall", {0, 1.5f, 0}, {20, 3, 1});
        Block("Island", {15, 1.5f, 15}, {5, 3, 5});
        GameObject::Create("NavMesh")->AddComponent<NavMeshSettings>();
    }
    void Block(const char* name, Vec3 pos, Vec3 size) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(pos);
        go->transform().SetLocalScale(size);
        // The box counts as ground or obstacle for the bake because it is static; a scene without
        // static boxes gets a warning instead of a mesh.
        go->AddComponent<BoxCollider>()->SetStatic(true);
    }
    NavMeshAgent* Agent(const char* name, Vec3 pos) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(pos);
        return go->AddComponent<NavMeshAgent>();
    }
    void Run(float seconds) {
        // The cast cuts off any part of a step, so a run can fall short of the asked time by less
        // than one step.
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) engine.Step(kDt);
    }
};

TEST_F(NavMeshAgentTest, ReachesADestinationAroundAnObstacle) {
    BuildLevel();
    NavMeshAgent* agent = Agent("Walker", {0, 0, -5});
    engine.Step(kDt);
    ASSERT_TRUE(agent->isOnNavMesh());
    EXPECT_GT(NavMesh::Get().PolygonCount(), 0);

    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    engine.Step(kDt);
    // Straight through the wall would be 10 m. Round its end at x = 10 each leg is about 11 m (10
    // across, 4.5 along), and 1 m of wall thickness makes some 23 m.
    EXPECT_GT(agent->remainingDistance(), 20.0f) << "the way round the wall, not through it";

    float widest = 0;
    // The bound of 1800 steps, 30 s, makes an agent that never arrives fail the checks below
    // instead of hanging the test.
    for (int i = 0; i < 30 * 60 && agent->hasPath(); ++i) {
        engine.Step(kDt);
        const Vec3 p = agent->transform().position();
        // Within 0.5 m of z = 0 the agent is level with the wall's thickness, so its x there tells
        // whether it went round the end or through.
        if (std::abs(p.z) < 0.5f) widest = std::max(widest, std::abs(p.x));
    }
    EXPECT_FALSE(agent->hasPath()) << "arrived";
    EXPECT_LT(glm::length(agent->transform().position() - Vec3(0, 0, 5)), 0.3f);
    EXPECT_GT(widest, 10.0f) << "passed the wall's end";
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 0);
}

// The crowd moves before any component's update, and the collision world follows it, so
// a component updating before every agent sees each agent, and its collider, where the
// frame put them, even when something queried the world earlier in the frame.
TEST_F(NavMeshAgentTest, ComponentsUpdateAfterTheCrowdStepAndSeeMovedCollidersWhereTheyAre) {
    BuildLevel();
    auto* watcher = GameObject::Create("Watcher")->AddComponent<AgentWatcher>();
    NavMeshAgent* agent = Agent("Walker", {-8, 0, -5});
    agent->gameObject()->layer = 9;
    agent->gameObject()->AddComponent<CapsuleCollider>();
    watcher->agent = agent;
    engine.Step(kDt);
    ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
    float lastX = agent->transform().position().x;
    for (int frame = 0; frame < 60; ++frame) {
        // A newcomer in each frame means OnStart, and with it an early query, happens in every
        // frame and not just the first.
        GameObject::Create("Newcomer")->AddComponent<StartCaster>();
        engine.Step(kDt);
        const Vec3 at = agent->transform().position();
        ASSERT_GT(at.x, lastX) << "walking, frame " << frame;
        lastX = at.x;
        EXPECT_EQ(watcher->seenAt, at) << "frame " << frame;
        // The ray starts 3 m away and the capsule takes up the last 0.5 m. As the agent walks away
        // from the ray's start, a collider left 0.05 m behind would read 2.45.
        EXPECT_NEAR(watcher->rayDistance, 2.5f, 1e-3f) << "frame " << frame;
    }
}

// A character's brain turns it to face its target while it walks: a turn is no
// teleport, so the agent keeps its speed, its place in the crowd and its path.
TEST_F(NavMeshAgentTest, TurnedFromOutsideItWalksOnAtFullSpeed) {
    BuildLevel();
    NavMeshAgent* agent = Agent("Walker", {-8, 0, -5});
    engine.Step(kDt);
    ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
    const int slot = agent->crowdIndex();
    for (int frame = 0; frame < 60; ++frame) {
        // The heading goes from 0 to 177 degrees, so by the end the agent faces almost against its
        // +x way.
        agent->transform().SetRotation(Math::Euler(0, frame * 3.0f, 0));
        engine.Step(kDt);
    }
    EXPECT_GT(glm::length(agent->velocity()), 0.9f * agent->speed);
    EXPECT_EQ(agent->crowdIndex(), slot);
    EXPECT_TRUE(agent->hasPath());
}

TEST_F(NavMeshAgentTest, OrderedToTheSamePointEveryFrameItWalksAsIfOrderedOnce) {
    BuildLevel();
    NavMeshAgent* once = Agent("Once", {-3, 0, -5});
    NavMeshAgent* chaser = Agent("Chaser", {3, 0, -5});
    engine.Step(kDt);
    ASSERT_TRUE(once->SetDestination({-3, 0, 5}));
    int onceFrames = 0, chaserFrames = 0;
    for (int i = 0; i < 30 * 60 && (once->hasPath() || chaser->hasPath()); ++i) {
        // The chaser has no path before its first order, hence i == 0. Once it has arrived it gets
        // no further orders, as a new one could give it a path again and keep the loop going.
        if (chaser->hasPath() || i == 0) {
            ASSERT_TRUE(chaser->SetDestination({3, 0, 5}));
        }
        engine.Step(kDt);
        onceFrames += once->hasPath();
        chaserFrames += chaser->hasPath();
    }
    EXPECT_LT(glm::length(chaser->transform().position() - Vec3(3, 0, 5)), 0.3f);
    // The two routes mirror each other round opposite ends of the wall, so the times should match;
    // 30 frames allow half a second of difference.
    EXPECT_NEAR(chaserFrames, onceFrames, 30);
}

TEST_F(NavMeshAgentTest, ReportsNoCompletePathToAnIsland) {
    BuildLevel();
    NavMeshAgent* agent = Agent("Walker", {0, 0, -5});
    engine.Step(kDt);

    std::vector<Vec3> corners;
    NavMeshPathStatus status;
    // A partial path returns false but still fills in the status, so a caller can tell how it fell
    // short.
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, -5}, {15, 3, 15}, corners, &status));
    EXPECT_EQ(status, NavMeshPathStatus::PathPartial);
    EXPECT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, corners, &status));
    EXPECT_EQ(status, NavMeshPathStatus::PathComplete);
    // The start, at least one turn at the wall's end, and the goal.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(corners.back().z, 5, 0.1f);

    // Unlike CalculatePath, SetDestination accepts a goal it can only approach; it refuses one
    // with no mesh near it, as the last check shows.
    ASSERT_TRUE(agent->SetDestination({15, 3, 15}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    Run(15);
    const Vec3 p = agent->transform().position();
    EXPECT_LT(p.y, 0.5f) << "stayed on the ground";
    // The island reaches 2.5 m from its centre, so its nearest corner is 3.5 m away and 5 m leaves
    // room for the agent to stand beside it.
    EXPECT_LT(glm::length(Vec3(p.x, 0, p.z) - Vec3(15, 0, 15)), 5.0f) << "went as near as it could";

    EXPECT_FALSE(agent->SetDestination({0, 50, 200})) << "nowhere near the mesh";
}

TEST_F(NavMeshAgentTest, StoppedFlagHoldsTheAgentAndKeepsItsPath) {
    BuildLevel();
    NavMeshAgent* agent = Agent("Walker", {-15, 0, -15});
    engine.Step(kDt);
    agent->SetDestination({-15, 0, -5});
    Run(0.5f);
    agent->isStopped = true;
    Run(1.0f);  // time to brake
    const Vec3 held = agent->transform().position();
    Run(1.0f);
    EXPECT_LT(glm::length(agent->transform().position() - held), 0.01f);
    EXPECT_TRUE(agent->hasPath());
    agent->isStopped = false;
    Run(8);
    EXPECT_LT(glm::length(agent->transform().position() - Vec3(-15, 0, -5)), 0.3f);
}

TEST_F(NavMeshAgentTest, SpeedAndStoppingDistanceShapeTheWalk) {
    BuildLevel();
    NavMeshAgent* agent = Agent("Walker", {-15, 0, -15});
    agent->speed = 2;
    // At this acceleration full speed takes 0.02 s, so the distance walked is very nearly speed
    // times time.
    agent->acceleration = 100;
    agent->stoppingDistance = 2;
    engine.Step(kDt);
    agent->SetDestination({-15, 0, -5});
    Run(2);
    // 2 s at 2 m/s from z = -15 gives -11, still 6 m from the goal and so not yet slowed by the
    // stopping distance.
    EXPECT_NEAR(agent->transform().position().z, -11, 0.3f);
    EXPECT_NEAR(glm::length(agent->velocity()), 2, 0.1f);
    EXPECT_GT(agent->transform().forward().z, 0.99f) << "turned to face its way";
    Run(6);
    EXPECT_FALSE(agent->hasPath());
    // The goal at z = -5 less the stopping distance of 2 m.
    EXPECT_NEAR(agent->transform().position().z, -7, 0.3f);
}

TEST_F(NavMeshAgentTest, SwitchingOffAndOnPlacesTheAgentAgain) {
    BuildLevel();
    NavMeshAgent* agent = Agent("Walker", {5, 0.8f, -5});
    engine.Step(kDt);
    ASSERT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform().position().y, 0, 0.25f) << "put down on the mesh";
    agent->SetDestination({5, 0, -15});
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    // Enabling puts the agent back on the mesh at once, with no engine step between, but the old
    // path is gone.
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());

    agent->transform().SetPosition({-5, 0, 10});  // moved from outside: taken as a warp
    engine.Step(kDt);
    EXPECT_NEAR(agent->transform().position().x, -5, 0.1f);
    EXPECT_NEAR(agent->transform().position().z, 10, 0.1f);
    EXPECT_TRUE(agent->Warp({-5, 0, -10}));
    // The ground ends 20 m from the origin, so there is no mesh near this point to warp to.
    EXPECT_FALSE(agent->Warp({200, 0, 200}));
}

TEST_F(NavMeshAgentTest, SamplePositionFindsTheNearestWalkablePoint) {
    BuildLevel();
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({3, 2, -8}, hit, 3));
    EXPECT_NEAR(hit.position.y, 0, 0.25f);
    EXPECT_NEAR(hit.position.x, 3, 0.1f);
    EXPECT_FALSE(NavMesh::SamplePosition({3, 10, -8}, hit, 3));
    // The same hit was filled by the successful search, so a failed one has to clear the flag.
    EXPECT_FALSE(hit.hit);
}

TEST_F(NavMeshAgentTest, WarnsOnceWhenTheSceneHasNoMesh) {
    NavMeshAgent* agent = Agent("Zombie", {0, 0, 0});
    Run(0.5f);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({1, 0, 1}));
    // Some 30 steps and a refused order still add up to a single warning.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("NavMeshAgent on 'Zombie': no navigation mesh"), std::string::npos)
        << warnings[0];
}

TEST_F(NavMeshAgentTest, WarnsWhenBakingFindsNothingToWalkOn) {
    GameObject::Create("NavMesh")->AddComponent<NavMeshSettings>();
    Agent("Zombie", {0, 0, 0});
    engine.Step(kDt);
    // One warning comes from the bake, which is logged first, and one is left for the agent that
    // finds no mesh.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("no static box colliders"), std::string::npos) << warnings[0];
}

TEST_F(NavMeshAgentTest, TheMeshGoesWithItsScene) {
    // Objects are created in the scene being built, so that they leave with it when another scene
    // is loaded.
    engine.RegisterScene("Level", [this](Scene& s) {
        auto* ground = Engine::Get().CreateObjectIn(s, "Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->transform().SetLocalScale({20, 1, 20});
        ground->AddComponent<BoxCollider>()->SetStatic(true);
        Engine::Get().CreateObjectIn(s, "NavMesh")->AddComponent<NavMeshSettings>();
        Engine::Get().CreateObjectIn(s, "Walker")->AddComponent<NavMeshAgent>();
    });
    engine.RegisterScene("Empty", [](Scene&) {});
    engine.LoadScene("Level");
    engine.Step(kDt);
    engine.Step(kDt);
    ASSERT_TRUE(NavMesh::Get().HasMesh());
    EXPECT_TRUE(FindObjectOfType<NavMeshAgent>()->isOnNavMesh());
    engine.LoadScene("Empty");
    engine.Step(kDt);
    EXPECT_FALSE(NavMesh::Get().HasMesh());
    NavMeshHit hit;
    // The origin was on the old scene's ground, so a mesh left behind would answer here.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 2));
}

}  // namespace
