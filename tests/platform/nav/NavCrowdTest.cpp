/*
 * Walks crowds and a single ramp climber over small levels made of boxes, measuring after each
 * step how close agents come and how far they stray from the mesh. Both tests keep one order:
 * blocks, then the NavMeshSettings object, then agents, then one step, and only then
 * SetDestination. The worst value seen on the way is kept and judged at the end, so one bad frame
 * is enough to fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/math/Math.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSettings.h"
#include "platform/physics/BoxCollider.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr float kRadius = 0.4f;

// Agents stepped together: they keep apart, keep to the walkable surface and get where
// they are sent, while the crowd skips the look-ups nothing calls for.
class NavCrowdTest : public ::testing::Test {
protected:
    Engine engine;

    void Block(Vec3 pos, Vec3 size, Quat rotation = Quat(1, 0, 0, 0)) {
        GameObject* go = GameObject::Create("Block");
        go->transform().SetPosition(pos);
        go->transform().SetRotation(rotation);
        go->transform().SetLocalScale(size);
        go->AddComponent<BoxCollider>()->SetStatic(true);
    }
    NavMeshAgent* Agent(Vec3 pos, float speed) {
        GameObject* go = GameObject::Create("Walker");
        go->transform().SetPosition(pos);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->radius = kRadius;
        agent->height = 1.8f;
        agent->speed = speed;
        agent->acceleration = 20;
        return agent;
    }
    // Straight-line distance to the nearest mesh point within 2 m, so sinking and sideways drift
    // count as much as floating. With no mesh that near it gives INFINITY, which the running
    // maximum keeps and the final check rejects.
    static float HeightAboveMesh(Vec3 p) {
        NavMeshHit hit;
        return NavMesh::SamplePosition(p, hit, 2) ? glm::length(hit.position - p) : INFINITY;
    }
};

TEST_F(NavCrowdTest, AgentsSentAcrossEachOtherKeepApartAndArrive) {
    struct Case {
        const char* name;
        int agents;
        float ringRadius;  // start on a ring, each sent to the opposite point
        float speed;
    };
    const Case cases[] = {
        {"two head-on", 2, 8, 2},
        {"eight through the middle", 8, 6, 1.5f},
        {"twenty fast ones", 20, 10, 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds and steps its own engine instead of the fixture's, so agents and mesh
        // from the case before play no part.
        Engine fresh;
        Block({0, -0.5f, 0}, {40, 1, 40});
        GameObject::Create("NavMesh")->AddComponent<NavMeshSettings>();
        std::vector<NavMeshAgent*> agents;
        std::vector<Vec3> goals;
        for (int i = 0; i < c.agents; ++i) {
            // With eight agents on a 6 m ring, i = 1 gives 0.785 rad, a start at (4.24, 0, 4.24)
            // and a goal at (-4.24, 0, -4.24), so the straight routes all cross at the centre.
            const float angle = 6.2831853f * i / c.agents;
            const Vec3 at(std::cos(angle) * c.ringRadius, 0, std::sin(angle) * c.ringRadius);
            agents.push_back(Agent(at, c.speed));
            goals.push_back(-at);
        }
        fresh.Step(kDt);
        for (int i = 0; i < c.agents; ++i) ASSERT_TRUE(agents[i]->SetDestination(goals[i]));
        float closest = INFINITY, highest = 0;
        int walking = c.agents;
        for (int frame = 0; frame < 60 * 60 && walking > 0; ++frame) {
            fresh.Step(kDt);
            walking = 0;
            for (int i = 0; i < c.agents; ++i) {
                const Vec3 p = agents[i]->transform().position();
                walking += agents[i]->hasPath();
                highest = std::max(highest, HeightAboveMesh(p));
                // Starting at i + 1 measures each pair once and never an agent against itself,
                // which would give 0.
                for (int j = i + 1; j < c.agents; ++j)
                    closest = std::min(closest, Math::Distance(p, agents[j]->transform().position()));
            }
        }
        EXPECT_EQ(walking, 0) << "all arrived";
        for (int i = 0; i < c.agents; ++i)
            EXPECT_LT(Math::Distance(agents[i]->transform().position(), goals[i]), 0.6f) << "agent " << i;
        // Centres of touching agents are 0.8 m apart; the check lets them press in to 0.6 m.
        EXPECT_GT(closest, 2 * kRadius * 0.75f) << "no deep overlap";
        EXPECT_LT(highest, 0.05f) << "on the surface";
    }
}

TEST_F(NavCrowdTest, AnAgentWalkingUpAndDownARampStaysOnItsSurface) {
    Block({0, -0.5f, 0}, {40, 1, 40});
    // A 20 degree ramp up to a deck 3 m high, with the deck's far side back down.
    const float slope = 20 * Math::kDeg2Rad;
    const float length = 3 / std::sin(slope);
    const float run = 3 / std::tan(slope);
    // The box is 1 m thick, so its centre sits 0.5 / cos(20 degrees) = 0.53 m straight below the
    // walking face. That puts the face on the line from (-8.24, 0) up to (0, 3), where the deck
    // begins.
    Block({-run / 2, 1.5f - 0.5f / std::cos(slope), 0}, {length, 1, 4}, glm::angleAxis(slope, Vec3(0, 0, 1)));
    Block({3, 1.5f, 0}, {6, 3, 4});
    GameObject::Create("NavMesh")->AddComponent<NavMeshSettings>();
    NavMeshAgent* agent = Agent({-run - 4, 0, 0}, 3.5f);
    engine.Step(kDt);
    ASSERT_TRUE(agent->SetDestination({4, 3, 0}));
    float highest = 0, off = 0;
    for (int frame = 0; frame < 20 * 60 && agent->hasPath(); ++frame) {
        engine.Step(kDt);
        const Vec3 p = agent->transform().position();
        highest = std::max(highest, p.y);
        off = std::max(off, HeightAboveMesh(p));
    }
    EXPECT_FALSE(agent->hasPath()) << "arrived on the deck";
    EXPECT_GT(highest, 2.5f);
    EXPECT_LT(off, 0.1f) << "never floated off or sank into the ramp";
}

}  // namespace
