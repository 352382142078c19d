/*
 * Checks the shipped missions by using the templates the engine loads from the content folder.
 * Three tests read those templates where they stand: one holds the campaign list against each
 * group's levels, one measures where enemies lie as seen from a level's start, and one walks the
 * object trees of the rifles. The last test builds a small campaign around a shipped group, wakes
 * the mission controller on it and steps frames until the victory panel shows. The folder must be
 * open before a template is asked for, which is why SetUp asserts on it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "campaign/CampaignFixture.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelManager.h"
#include "gameplay/SpawnNPC.h"
#include "platform/anim/SkinnedMeshRenderer.h"
#include "platform/anim/SkinnedModel.h"
#include "platform/content/ContentFolder.h"
#include "platform/engine/Camera.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/math/Math.h"
#include "support/LogCapture.h"
#include "weapons/RifleModel.h"

namespace {

constexpr float kFrame = 1.0f / 30;
const std::filesystem::path kContent = std::filesystem::path(SNIPER_TEST_FIXTURES) / "../../content";

// The shipped mission-group content, played through the mission controller.
class MissionContentTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        // Both flags are static and outlive a test, so a value left by one mission would carry
        // over into the next test of the same process.
        GameManager::isComplete = false;
        GameManager::isStartLerpCam = false;
        std::string error;
        ASSERT_TRUE(folder.Open(kContent, error)) << error;
        // The engine is given the folder's address, so the folder is a member of the fixture and
        // not a local of SetUp.
        engine.SetContent(&folder);
    }

    // Parses the list afresh on each call. A missing or malformed file makes the parser throw,
    // which ends the test as a failure.
    static nlohmann::json Campaign() {
        std::ifstream in(kContent / "assets" / "CampaignMaps.json");
        return nlohmann::json::parse(in);
    }

    // `group` picks the shipped template and nothing else: inside the made-up tree the group sits
    // at index 0 whatever its number. `missionId` is a zero-based index and must be below
    // `missions`.
    void Play(int group, int missions, int missionId) {
        auto tree = MakeTree({{missions}});
        tree->maps[0].missionGroups[0].missionsTemplate =
            engine.Template("MissionGroup" + std::to_string(group));
        EventHandlerMaps* nav = MakeNavigator(tree);
        Maps& region = nav->mapsData->maps[0];
        // Region, group and mission are chosen before the controller exists, so the selection is
        // complete when it wakes.
        nav->SetActiveMap(&region);
        nav->SetActiveMissionGroup(&region.missionGroups[0]);
        nav->SetActiveMission(&region.missionGroups[0].missions[static_cast<size_t>(missionId)]);
        GameObject* go = GameObject::Create("GameManager");
        // Kept inactive until the player and the victory panel are assigned, so the controller
        // does not wake with those fields empty.
        go->SetActive(false);
        game = go->AddComponent<GameManager>();
        game->player = GameObject::Spawn(*engine.Template("Player"));
        game->player->SetActive(false);
        // A bare object takes the panel's place and starts hidden, so finding it active later
        // means that the mission showed it.
        game->winVictory = GameObject::Create("winVictory");
        game->winVictory->SetActive(false);
        go->SetActive(true);
    }

    void Advance(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 1.6 s makes 48 frames even if the float
        // division lands just under 48.
        for (int n = static_cast<int>(seconds / kFrame + 0.5f); n > 0; --n) engine.Step(kFrame);
    }

    ContentFolder folder;
    GameManager* game = nullptr;
    LogCapture quiet_;
};

TEST_F(MissionContentTest, EveryGroupHasALevelPerMissionWithItsTargetOfEnemies) {
    const nlohmann::json campaign = Campaign();
    int group = 0;
    for (const auto& region : campaign["maps"])
        for (const auto& g : region["missionGroups"]) {
            SCOPED_TRACE(g["name"].get<std::string>());
            // The counter runs on across regions: if the first region had two groups, the second
            // region's first group would be MissionGroup2.
            GameObject* content = engine.Template("MissionGroup" + std::to_string(group++));
            ASSERT_NE(content, nullptr);
            const LevelManager* director = content->GetComponent<LevelManager>();
            ASSERT_NE(director, nullptr);
            // Must hold before the loop below, which uses each mission's Id as an index into the
            // levels.
            ASSERT_EQ(director->levels.size(), g["missions"].size());
            for (const auto& mission : g["missions"]) {
                const LevelsHandler& level = director->levels[mission["Id"].get<size_t>()];
                int enemies = 0;
                // The target is the sum over all waves: waves of 2, 3 and 4 enemies need a target
                // of 9.
                for (const Wave& wave : level.waves) enemies += wave.size();
                EXPECT_EQ(enemies, mission["target"].get<int>()) << level.name;
                EXPECT_LE(level.waves.size(), 3u) << "the HUD has three wave markers";
                EXPECT_TRUE(level.startPos && level.levelObj);
            }
        }
}

// Every level's spawn points lie ahead of its player start, below the horizon and inside
// the start view's width, so a released wave is seen without turning.
TEST_F(MissionContentTest, EveryLevelStartsFacingItsEnemies) {
    for (int group = 0; group < 5; ++group) {
        const LevelManager* director =
            engine.Template("MissionGroup" + std::to_string(group))->GetComponent<LevelManager>();
        ASSERT_NE(director, nullptr);
        for (const LevelsHandler& level : director->levels) {
            SCOPED_TRACE("group " + std::to_string(group) + ", " + level.name);
            const Transform& start = level.startPos->transform();
            // The start's rotation turns the local z axis into the direction the player first
            // looks in.
            const Vec3 forward = start.rotation() * Vec3(0, 0, 1);
            // The vector has unit length, so -0.1 means a tilt of at least about 5.7 degrees.
            EXPECT_LT(forward.y, -0.1f) << "tipped down";
            for (const Wave& wave : level.waves)
                for (const Ref<GameObject>& spot : wave.enemies) {
                    const Vec3 to = spot->transform().position() - start.position();
                    // Heights are dropped, leaving the sideways angle alone. A spot 10 m ahead and
                    // 9 m aside is at about 42 degrees and passes; 11 m aside gives about 48 and
                    // fails.
                    EXPECT_LT(Math::Angle(Vec3(forward.x, 0, forward.z), Vec3(to.x, 0, to.z)), 45)
                        << spot->name;
                }
        }
    }
}

// The first-person rifle is drawn by the weapon camera alone: the main camera's near
// plane would cut it.
// Every character's slot rifle is a modelled rifle (its body, its own sight and bare
// muzzle), drawn by the weapon camera alone; no part of it is a primitive shape.
TEST_F(MissionContentTest, EveryCharactersSlotRifleIsAModelOnTheWeaponCamerasLayer) {
    GameObject* player = engine.Template("Player");
    ASSERT_NE(player, nullptr);
    Transform* camera = player->transform().Find("Lean/Camera Rig/Main Camera");
    ASSERT_NE(camera, nullptr);
    const Camera* mainCamera = camera->gameObject()->GetComponent<Camera>();
    const Camera* weaponCamera = camera->Find("Weapon Camera")->gameObject()->GetComponent<Camera>();
    ASSERT_TRUE(mainCamera && weaponCamera);
    for (const char* slot : {"Sniper Rifle", "Marksman Rifle", "Ranger Rifle", "Ghost Rifle"}) {
        SCOPED_TRACE(slot);
        Transform* rifle = camera->Find(std::string("Weapons/") + slot);
        ASSERT_NE(rifle, nullptr);
        const Transform* body = rifle->Find("Model/Body");
        ASSERT_NE(body, nullptr);
        const auto* model = body->gameObject()->GetComponent<RifleModel>();
        const auto* drawn = body->gameObject()->GetComponent<SkinnedMeshRenderer>();
        ASSERT_TRUE(model && drawn && drawn->model);
        // A search limited to position 0 returns 0 exactly when the name begins with the prefix.
        EXPECT_EQ(drawn->model->name.rfind("rifles/slot_", 0), 0u) << drawn->model->name;
        ASSERT_TRUE(model->ownSight && model->ownMuzzle);
        int parts = 0;
        // Walks the rifle and everything below it with an explicit stack. Children are pushed
        // before the checks, so the `continue` for a node without a skinned mesh does not cut off
        // its subtree.
        std::vector<Transform*> open{rifle};
        while (!open.empty()) {
            Transform* t = open.back();
            open.pop_back();
            for (size_t i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
            EXPECT_EQ(t->gameObject()->GetComponent<MeshRenderer>(), nullptr)
                << "a box part: " << t->gameObject()->name;
            if (!t->gameObject()->GetComponent<SkinnedMeshRenderer>()) continue;
            ++parts;
            EXPECT_TRUE(weaponCamera->DrawsLayer(t->gameObject()->layer)) << t->gameObject()->name;
            EXPECT_FALSE(mainCamera->DrawsLayer(t->gameObject()->layer)) << t->gameObject()->name;
        }
        EXPECT_EQ(parts, 3) << "the body, its own sight and its bare muzzle";
    }
}

// Mission 2 of the first group: the player on the rooftop, each wave's enemies placed
// from the enemy templates when released, and the victory once all are down.
TEST_F(MissionContentTest, AShippedMissionPlaysToItsVictory) {
    Play(0, 5, 2);
    // The controller gets one frame to start the mission and place the player before the position
    // is compared.
    engine.Step(kFrame);
    const LevelManager* director = LevelManager::Instance();
    ASSERT_NE(director->level(), nullptr);
    EXPECT_EQ(game->player->transform().position(), director->level()->startPos->transform().position());
    EXPECT_GT(game->player->transform().position().y, 10) << "on a rooftop";
    for (size_t w = 0; w < director->level()->waves.size(); ++w) {
        SCOPED_TRACE(w);
        // The first wave is given 48 frames to appear, each later one 108, counted from the moment
        // the previous wave was shot.
        Advance(w == 0 ? 1.6f : 3.6f);
        for (const Ref<GameObject>& spawnPoint : director->level()->waves[w].enemies) {
            ASSERT_TRUE(spawnPoint->activeInHierarchy());
            // A spawn point that has placed nothing gives null here, which the assertion below
            // reports with the point's name.
            const GameObject* placed = spawnPoint->GetComponent<SpawnNPC>()->placed.Get();
            auto* enemy = placed ? placed->GetComponent<CharacterDamage>() : nullptr;
            ASSERT_NE(enemy, nullptr) << spawnPoint->name << " placed no enemy";
            enemy->ApplyDamage(1000, DamageInfo{});
        }
        // Read straight after the last hit with no frame between, so the count must already be 1
        // when the first wave is down.
        EXPECT_EQ(LevelManager::waveCount, static_cast<int>(w + 1));
    }
    Advance(2.6f);
    EXPECT_TRUE(game->winVictory->activeSelf());
}

}  // namespace
