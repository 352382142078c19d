#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/AI.h"
#include "gameplay/GameController.h"
#include "gameplay/LevelManager.h"
#include "gameplay/SpawnNPC.h"
#include "platform/content/ContentFolder.h"
#include "platform/engine/Engine.h"
#include "platform/fps/MouseLook.h"
#include "platform/fps/NpcAttack.h"
#include "platform/fps/NpcSpawner.h"
#include "platform/fps/WaypointGroup.h"
#include "platform/math/Math.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Preferences.h"
#include "support/LogCapture.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SNIPER_TEST_FIXTURES) / "../../content";
constexpr int kGroups = 5;
constexpr float kChest = 1.25f;  // a body shot's height above a character's feet
// The rays of Reaches test against this mask alone, so a collider outside it doesn't count as
// cover.
const uint32_t kLevel = LayerMask::GetMask({0});

// What a place of the level holds: a spawn point, or a waypoint of a spawned guard's route.
struct Spot {
    std::string name;
    Vec3 position;
    // Null when the point has neither kind of spawn component; CheckLevel reports that as a
    // failure.
    const GameObject* role;  // the enemy template placed there
};

// The shipped levels one at a time, with the engine's own ray casts and navigation
// queries: every place an enemy starts or stands can be hit from the post and reaches or
// sees the player.
class LevelSightLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(folder.Open(kContent, error)) << error;
        engine.SetContent(&folder);
        const GameObject* player = engine.Template("Player");
        ASSERT_NE(player, nullptr);
        const Transform* rig = player->transform().Find("Lean/Camera Rig");
        ASSERT_NE(rig, nullptr);
        eyeAbove = rig->localPosition().y;
        const MouseLook* look = rig->gameObject()->GetComponent<MouseLook>();
        ASSERT_NE(look, nullptr);
        lowestPitch = look->minimumY;
        aimAbove = player->GetComponent<CharacterController>()->height() / 4;
    }

    // Level `k` of group `g` alone in the scene: its layout's colliders and navigation mesh.
    GameObject* ShowLevel(int g, int k, const LevelsHandler*& record) {
        // The caller owns both this holder and the returned level and must destroy them. The
        // holder is made before the level is looked up, so it exists even when null comes back.
        holder = GameObject::Create("Holder");
        holder->SetActive(false);  // the group's director stays asleep
        GameObject* content =
            GameObject::Spawn(*engine.Template("MissionGroup" + std::to_string(g)), &holder->transform());
        const LevelManager* director = content->GetComponent<LevelManager>();
        // Running past the last level is the normal end of the caller's loop, not a failure.
        if (!director || k >= static_cast<int>(director->levels.size())) return nullptr;
        // Points into the spawned director, so the record is valid only until the holder is
        // destroyed.
        record = &director->levels[static_cast<size_t>(k)];
        GameObject* level = record->levelObj.Get();
        // Under the inactive holder the level would stay inactive whatever its own flag says, so
        // it is detached before it is switched on.
        level->transform().SetParent(nullptr, true);
        level->SetActive(true);
        engine.Step(1.0f / 30);
        return level;
    }

    static const GameObject* RoleOf(const GameObject& point) {
        // A point with both components counts as a SpawnNPC, since that one is looked up first.
        if (const auto* place = point.GetComponent<SpawnNPC>()) return place->npcObj.Get();
        if (const auto* spawner = point.GetComponent<NpcSpawner>()) return spawner->npcTemplate.Get();
        return nullptr;
    }

    // Spawn points of every wave, and the waypoints of spawners' routes.
    static std::vector<Spot> Spots(const std::vector<Wave>& waves) {
        std::vector<Spot> out;
        for (const Wave& wave : waves)
            for (const Ref<GameObject>& point : wave.enemies) {
                // An unset reference in a wave is passed over and yields no place to check.
                if (!point) continue;
                const GameObject* role = RoleOf(*point);
                out.push_back({point->name, point->transform().position(), role});
                // Waypoints take the role of the spawner's enemy, because the same character will
                // stand there; their names count from 1.
                const auto* spawner = point->GetComponent<NpcSpawner>();
                if (spawner && spawner->waypointGroup)
                    for (size_t i = 0; i < spawner->waypointGroup->Count(); ++i)
                        out.push_back({point->name + " waypoint " + std::to_string(i + 1),
                                       spawner->waypointGroup->Waypoint(i)->position(), role});
            }
        return out;
    }

    // Points a metre apart along the last `metres` of a path, ending at its end.
    static std::vector<Vec3> LastMetres(const std::vector<Vec3>& corners, float metres) {
        // Needs at least one corner, as back() on an empty path is undefined; the caller tests for
        // that.
        std::vector<Vec3> out{corners.back()};
        float left = metres;
        for (size_t i = corners.size() - 1; i > 0 && left > 0; --i) {
            const Vec3 a = corners[i], b = corners[i - 1];
            const float length = Math::Distance(a, b);
            // The metre count starts afresh at each corner. With a last leg of 2.5 and one of 3
            // before it, 4 metres give the end, the points 1 and 2 back on the last leg, then with
            // 1.5 left one point on the leg before: four in all. A leg shorter than 1 adds
            // nothing, which also keeps a zero length out of the division.
            for (float d = 1; d <= length && d <= left; d += 1) out.push_back(a + (b - a) * (d / length));
            left -= length;
        }
        return out;
    }

    // Every place of one level's waves, against the level's layout shown alone, with the
    // player's post at `start`.
    void CheckLevel(const std::string& where, const GameObject& start, const std::vector<Wave>& waves) {
        const Vec3 post = start.transform().position();
        const Vec3 eye = post + Vec3(0, eyeAbove, 0);
        const Vec3 aim = post + Vec3(0, aimAbove, 0);
        for (const Spot& spot : Spots(waves)) {
            SCOPED_TRACE(where + ", " + spot.name);
            // A fatal assertion returns from CheckLevel only: the level's remaining places and
            // routes are skipped, while the calling test goes on to the next level.
            ASSERT_NE(spot.role, nullptr) << "places no enemy";
            const AI* ai = spot.role->GetComponent<AI>();
            const Transform* head = spot.role->transform().Find("Head");
            ASSERT_TRUE(ai && head);
            const Vec3 headPoint = spot.position + Vec3(0, head->localPosition().y, 0);
            const Vec3 chestPoint = spot.position + Vec3(0, kChest, 0);
            // Either point in view is enough, so an enemy may stand behind cover that hides the
            // body but leaves the head free.
            EXPECT_TRUE(Reaches(eye, headPoint) || Reaches(eye, chestPoint)) << "hidden from the post";
            const Vec3 down = chestPoint - eye;
            // Negative means looking down: a chest 10 below the eye and 10 away horizontally gives
            // -45 degrees, which must not be less than the view's limit.
            const float pitch = Math::kRad2Deg * std::atan2(down.y, std::hypot(down.x, down.z));
            EXPECT_GE(pitch, lowestPitch) << "below the view's pitch range";

            NavMeshHit onMesh;
            ASSERT_TRUE(NavMesh::SamplePosition(spot.position, onMesh, 0.6f)) << "off the navigation mesh";
            // Hunters have to walk to the player, so their path is tested and the firing checks
            // further down are skipped for them.
            if (ai->huntPlayer) {
                std::vector<Vec3> corners;
                EXPECT_TRUE(NavMesh::CalculatePath(spot.position, post, corners)) << "no way up to the post";
                if (!corners.empty()) {
                    // The path may stop short of the post; one unit beyond the role's reach is
                    // tolerated.
                    EXPECT_LT(Math::Distance(corners.back(), post), ai->shootRange + 1)
                        << "the way ends out of striking reach";
                    // Being visible at the spawn is not enough for a hunter: the player must also
                    // be able to hit it on its final approach.
                    for (Vec3 p : LastMetres(corners, 4))
                        EXPECT_TRUE(Reaches(eye, p + Vec3(0, head->localPosition().y, 0)) ||
                                    Reaches(eye, p + Vec3(0, kChest, 0)))
                            << "the last metres of the way are hidden from the post at " << p.x << ", " << p.y
                            << ", " << p.z;
                }
                continue;
            }
            // Armed: the place is a firing position within the role's ranges.
            const Vec3 npcEye = spot.position + Vec3(0, ai->eyeHeight, 0);
            EXPECT_TRUE(Reaches(npcEye, aim)) << "does not see the post";
            const float range = Math::Distance(npcEye, aim);
            EXPECT_LT(range, ai->shootRange) << "beyond shooting range";
            // Measured between the feet and the post, while the line above runs from eye to aim
            // point; both distances must lie within the range.
            EXPECT_LT(Math::Distance(spot.position, post), ai->shootRange) << "beyond shooting range";
            EXPECT_LT(range, ai->attackRange) << "beyond sight";
            EXPECT_LT(range, ai->listenRange) << "beyond hearing: it could stand unaware of the shots";
            const NpcAttack* gun = spot.role->GetComponent<NpcAttack>();
            ASSERT_NE(gun, nullptr);
            EXPECT_LT(range, gun->range) << "beyond the gun's reach";
        }
        // Every route's waypoints are joined on foot.
        for (const Wave& wave : waves)
            for (const Ref<GameObject>& point : wave.enemies) {
                const auto* spawner = point ? point->GetComponent<NpcSpawner>() : nullptr;
                if (!spawner || !spawner->waypointGroup) continue;
                const WaypointGroup& route = *spawner->waypointGroup;
                // Legs are tested in walking order: spawn to waypoint 1, 1 to 2 and so on. No leg
                // from the last waypoint back to the first is tested.
                Vec3 from = point->transform().position();
                for (size_t i = 0; i < route.Count(); ++i) {
                    std::vector<Vec3> corners;
                    EXPECT_TRUE(NavMesh::CalculatePath(from, route.Waypoint(i)->position(), corners))
                        << where << ", " << point->name << " to waypoint " << i + 1;
                    from = route.Waypoint(i)->position();
                }
            }
    }

    bool Reaches(Vec3 from, Vec3 to) const { return !Physics::Linecast(from, to, kLevel); }

    // Every wave's hunters walked together by the crowd as their brains order it (the
    // post again and again), in coarse steps that keep the sweep cheap: each must come
    // within striking reach of the player within the time its path takes at its running
    // speed, plus half again, a margin, and a moment for each one queueing at the ramp.
    void CheckArrivals(const std::string& where, const GameObject& start, const std::vector<Wave>& waves) {
        const Vec3 post = start.transform().position();
        for (size_t w = 0; w < waves.size(); ++w) {
            std::vector<Walk> walks;
            for (const Ref<GameObject>& point : waves[w].enemies) {
                if (!point) continue;
                const GameObject* role = RoleOf(*point);
                const AI* ai = role ? role->GetComponent<AI>() : nullptr;
                const auto* spawner = point->GetComponent<NpcSpawner>();
                if (!ai || !(ai->huntPlayer || (spawner && spawner->huntPlayer))) continue;
                if (!walks.empty() && walks.back().name == point->name) continue;  // listed per reinforcement
                walks.push_back(StartWalk(point->name, point->transform().position(), *role, post));
            }
            // A crowd takes the ramp in single file: each one ahead holds the next up a little.
            float longest = 0;
            for (const Walk& walk : walks) longest = std::max(longest, walk.bound);
            longest += kQueueSeconds * static_cast<float>(walks.size());
            for (float t = 0; t <= longest; t += kWalkStep) {
                for (Walk& walk : walks)
                    if (walk.arrived < 0 &&
                        Math::Distance(walk.agent->transform().position(), post) < walk.reach) {
                        // It strikes (and the player or his rifle ends it): the place is free for the next.
                        walk.arrived = t;
                        walk.agent->SetEnabled(false);
                    }
                engine.Step(kWalkStep);
                for (Walk& walk : walks)
                    if (walk.arrived < 0) walk.agent->SetDestination(post);
            }
            for (Walk& walk : walks) {
                const Vec3 at = walk.agent->transform().position();
                EXPECT_GE(walk.arrived, 0)
                    << where << ", " << walk.name << " (wave " << w + 1 << ") stops out of striking reach at "
                    << at.x << ", " << at.y << ", " << at.z << ", " << Math::Distance(at, post)
                    << " m from the post";
                GameObject::Destroy(walk.agent->gameObject());
            }
            engine.Step(kWalkStep);
        }
    }

    struct Walk {
        std::string name;
        NavMeshAgent* agent;
        float reach;  // striking distance to the player's position
        float bound;  // seconds
        float arrived = -1;
    };

    // A stand-in with the role's own agent: the brains need a player to link to, the
    // walk only the mesh, the crowd and the speed its hunt runs at.
    Walk StartWalk(const std::string& name, Vec3 from, const GameObject& role, Vec3 post) {
        const AI& ai = *role.GetComponent<AI>();
        const NavMeshAgent& shape = *role.GetComponent<NavMeshAgent>();
        GameObject* go = GameObject::Create(name + " walk");
        go->transform().SetPosition(from);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->radius = shape.radius;
        agent->height = shape.height;
        agent->speed = ai.runSpeed;
        agent->acceleration = 60;
        std::vector<Vec3> corners;
        float length = 0;
        if (NavMesh::CalculatePath(from, post, corners))
            for (size_t i = 1; i < corners.size(); ++i) length += Math::Distance(corners[i - 1], corners[i]);
        agent->SetDestination(post);
        return {name, agent, ai.shootRange + 0.5f, length / ai.runSpeed * 1.5f + 15};
    }

    static constexpr float kWalkStep = 0.1f;      // seconds; a runner covers 0.45 m in one
    static constexpr float kQueueSeconds = 0.6f;  // per hunter of the wave

    // Declared before the engine so that it is destroyed after it; the engine holds a pointer to
    // this folder.
    ContentFolder folder;
    Engine engine;
    LogCapture quiet_;
    GameObject* holder = nullptr;
    float eyeAbove = 0, aimAbove = 0, lowestPitch = 0;
};

TEST_F(LevelSightLinesTest, EveryEnemyPlaceCanBeHitFromThePostAndEveryHunterArrives) {
    int levels = 0;
    for (int g = 0; g < kGroups; ++g)
        for (int k = 0;; ++k) {
            const LevelsHandler* record = nullptr;
            GameObject* level = ShowLevel(g, k, record);
            if (!level) {
                GameObject::Destroy(holder);
                break;
            }
            ++levels;
            const std::string where = "group " + std::to_string(g) + ", " + record->name;
            CheckLevel(where, *record->startPos, record->waves);
            CheckArrivals(where, *record->startPos, record->waves);
            GameObject::Destroy(level);
            GameObject::Destroy(holder);
            engine.Step(1.0f / 30);
        }
    EXPECT_EQ(levels, 25);
}

// The stand-alone wave levels, each shown alone in their scene: the controller is gone
// before its first wave comes, so only the layout stands in the way.
TEST_F(LevelSightLinesTest, EveryWaveLevelPlaceCanBeHitFromThePostAndEveryHunterArrives) {
    ASSERT_TRUE(engine.LoadScene("WaveLevel"));
    engine.Step(1.0f / 30);
    GameController* controller = GameController::Instance.Get();
    ASSERT_NE(controller, nullptr);
    const std::vector<Levels> levels = controller->levels;
    GameObject::Destroy(controller->gameObject());
    ASSERT_GE(levels.size(), 10u);
    for (const Levels& lv : levels) lv.levelObj->SetActive(false);
    for (const Levels& lv : levels) {
        lv.levelObj->SetActive(true);
        engine.Step(1.0f / 30);
        CheckLevel("wave " + lv.name, *lv.levelStartPos, lv.waves);
        CheckArrivals("wave " + lv.name, *lv.levelStartPos, lv.waves);
        lv.levelObj->SetActive(false);
        engine.Step(1.0f / 30);
    }
}

}  // namespace
