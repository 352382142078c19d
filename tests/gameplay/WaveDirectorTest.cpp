/*
 * Drives whole missions through the wave director in 50 ms frames and checks what the player would
 * see: kill labels, banners, wave markers, the victory window and the intro flight. StartMission
 * stores the level shapes, registers a template that builds them, selects a mission in the
 * navigator and then activates the controller; the first engine step lets the director find its
 * level and begin. Tests then alternate Kill with Advance, checking just before and just after an
 * expected delay. Progress lives in static counters as well as in objects, so the tests read both.
 */
#include <gtest/gtest.h>

#include "campaign/CampaignFixture.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/NpcRegistry.h"
#include "platform/ui/Text.h"
#include "support/LogCapture.h"

namespace {

constexpr float kFrame = 1.0f / 20;

// The braces in the tests read as levels, then waves: {{{2, 3, 1}}} is one level of three waves,
// {{{2}}, {{3}}} two levels of one wave each, {{{}}} one level with none.
struct LevelShape {
    std::vector<int> waves;  // wave sizes
    bool introFlight = false;
    bool cutScene = false;
};

// A mission scene as the campaign delivers it: the navigator on the kept managers, the
// mission controller with its HUD, and a group's content template whose wave director
// holds one level per shape, every character a one-hit target.
class WaveDirectorTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        // These flags are static and outlive a test's engine, so one test's victory or flight
        // would otherwise carry into the next.
        GameManager::isComplete = false;
        GameManager::isStartLerpCam = false;
    }

    void StartMission(std::vector<LevelShape> shapes, int missionId, int markers = 4) {
        // Stored first because BuildContent reads the shapes when the template is built.
        shapes_ = std::move(shapes);
        engine.RegisterTemplate("TestMissions", [this](GameObject& root) { BuildContent(root); });
        // One map with one group holding as many missions as there are levels, so a mission's
        // index is also its level's.
        auto tree = MakeTree({{static_cast<int>(shapes_.size())}});
        MissionGroups& group = tree->maps[0].missionGroups[0];
        group.missionsTemplate = engine.Template("TestMissions");
        EventHandlerMaps* nav = MakeNavigator(tree);
        // The chosen mission reaches the controller only through these selections, which point
        // into the data the navigator holds: BuildController is given no mission id.
        nav->SetActiveMap(&nav->mapsData->maps[0]);
        nav->SetActiveMissionGroup(&nav->mapsData->maps[0].missionGroups[0]);
        nav->SetActiveMission(
            &nav->mapsData->maps[0].missionGroups[0].missions[static_cast<size_t>(missionId)]);
        BuildController(markers);
    }

    void BuildContent(GameObject& root) {
        auto* director = root.AddComponent<LevelManager>();
        GameObject::Create("NPC Manager", &root.transform())->AddComponent<NpcRegistry>();
        for (size_t k = 0; k < shapes_.size(); ++k) {
            // This reference and the wave's below are used only within their own pass, since a
            // later emplace_back may move the elements.
            LevelsHandler& record = director->levels.emplace_back();
            record.name = "Level " + std::to_string(k);
            GameObject* levelObj = GameObject::Create(record.name, &root.transform());
            levelObj->SetActive(false);
            record.levelObj = levelObj;
            GameObject* start = GameObject::Create("Start", &levelObj->transform());
            // The level's index is its x coordinate, so a player at x = 1 proves that the second
            // level's start was used.
            start->transform().SetLocalPosition({static_cast<float>(k), 12, 3});
            record.startPos = start;
            record.lerpTargetPos = GameObject::Create("Fly-over end", &levelObj->transform());
            record.lerpTargetPos->transform().SetLocalPosition({0, 20, -5});
            record.showStartCamLerp = shapes_[k].introFlight;
            record.showCutScene = shapes_[k].cutScene;
            for (size_t w = 0; w < shapes_[k].waves.size(); ++w) {
                Wave& wave = record.waves.emplace_back();
                for (int i = 0; i < shapes_[k].waves[w]; ++i) {
                    GameObject* enemy = GameObject::Create(
                        "Enemy " + std::to_string(w) + "." + std::to_string(i), &levelObj->transform());
                    auto* damage = enemy->AddComponent<CharacterDamage>();
                    damage->hitPoints = 1;
                    damage->bodyRemoveDelay = -1;
                    wave.enemies.push_back(enemy);
                }
            }
        }
    }

    // Made inactive, so a test that finds a HUD object shown knows the running mission raised it.
    GameObject* Hud(const std::string& name, bool withText = false) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        if (withText) go->AddComponent<Text>();
        return go;
    }

    void BuildController(int markers) {
        GameObject* go = GameObject::Create("GameManager");
        go->SetActive(false);
        game = go->AddComponent<GameManager>();
        game->player = Hud("Player");
        game->winControls = Hud("winControls");
        game->winMain = Hud("winMain");
        game->winInstructions = Hud("winInstructions");
        game->winVictory = Hud("winVictory");
        game->lerpCam = Hud("lerpCam");
        game->cutSceneStorage = GameObject::Create("Cut scene");
        game->txtWave = Hud("txtWave", true)->GetComponent<Text>();
        game->txtTargetEnemy = GameObject::Create("txtTargetEnemy")->AddComponent<Text>();
        for (int i = 0; i < markers; ++i) {
            game->waveImages.push_back(Hud("Wave marker " + std::to_string(i)));
            game->waveGlowImages.push_back(Hud("Wave glow " + std::to_string(i)));
        }
        go->SetActive(true);
    }

    // Frames are counted in unscaled time, so the loop runs in full even when the time scale is 0;
    // 0.2 s is 4 steps.
    void Advance(float seconds) {
        for (int n = static_cast<int>(seconds / kFrame + 0.5f); n > 0; --n) engine.Step(kFrame);
    }

    LevelManager* Director() const { return FindObjectOfType<LevelManager>(); }
    const Wave& WaveOf(int w) const { return Director()->level()->waves[static_cast<size_t>(w)]; }
    // A wave with no enemies counts as shown here and as hidden in WaveHidden.
    bool WaveShown(int w) const {
        for (const Ref<GameObject>& e : WaveOf(w).enemies)
            if (!e->activeSelf()) return false;
        return true;
    }
    bool WaveHidden(int w) const {
        for (const Ref<GameObject>& e : WaveOf(w).enemies)
            if (e->activeSelf()) return false;
        return true;
    }
    // Five damage against one hit point kills in one call, and the tests expect the labels and
    // counters to have changed by the time it returns.
    void Kill(int w, int i) {
        WaveOf(w).enemies[static_cast<size_t>(i)]->GetComponent<CharacterDamage>()->ApplyDamage(5,
                                                                                                DamageInfo{});
    }
    std::string KillLabel() const { return game->txtTargetEnemy->text; }
    int GlowsShown() const {
        int n = 0;
        for (const Ref<GameObject>& g : game->waveGlowImages) n += g->activeSelf() ? 1 : 0;
        return n;
    }

    GameManager* game = nullptr;

private:
    LogCapture quiet_;  // the navigator and the ads talk a lot
    std::vector<LevelShape> shapes_;
};

TEST_F(WaveDirectorTest, WithoutIntroTheMissionStartsInTheFirstFrame) {
    StartMission({{{2}}, {{3}}}, 1);
    engine.Step(kFrame);
    LevelManager* director = Director();
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->levelIndex, 1);
    EXPECT_FALSE(game->winInstructions->activeSelf()) << "the controller's own start step came first";
    EXPECT_TRUE(game->winMain->activeSelf());
    EXPECT_TRUE(game->winControls->activeSelf());
    EXPECT_TRUE(game->player->activeSelf());
    EXPECT_TRUE(director->level()->levelObj->activeInHierarchy());
    EXPECT_EQ(game->player->transform().position(), (Vec3{1, 12, 3}));
    EXPECT_TRUE(WaveHidden(0));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

// Waves of 2, 3 and 1: labels, banners, markers and the victory on their timings.
TEST_F(WaveDirectorTest, WavesAreCountedClearedAndReleasedInTurn) {
    StartMission({{{2, 3, 1}}}, 0);
    engine.Step(kFrame);  // StartGame
    Advance(0.6f);
    EXPECT_EQ(KillLabel(), "0/2");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(game->waveImages[static_cast<size_t>(i)]->activeSelf());
    EXPECT_FALSE(game->waveImages[3]->activeSelf()) << "only as many markers as waves";
    EXPECT_TRUE(WaveHidden(0));
    // The checks at 1.4 s and 1.6 s bracket the first release at about 1.5 s, so the test does not
    // depend on the exact frame.
    Advance(0.8f);  // 1.4 s
    EXPECT_TRUE(WaveHidden(0));
    EXPECT_FALSE(game->txtWave->gameObject()->activeSelf());
    Advance(0.2f);  // 1.6 s
    EXPECT_TRUE(WaveShown(0));
    EXPECT_TRUE(game->txtWave->gameObject()->activeSelf());
    EXPECT_EQ(game->txtWave->text, "Wave 1");

    Kill(0, 0);
    EXPECT_EQ(KillLabel(), "1/2");
    EXPECT_EQ(GlowsShown(), 0);
    Kill(0, 1);
    EXPECT_EQ(KillLabel(), "2/2");
    EXPECT_EQ(GlowsShown(), 1);
    EXPECT_TRUE(game->waveGlowImages[0]->activeSelf());
    EXPECT_TRUE(WaveHidden(0));
    EXPECT_EQ(LevelManager::waveCount, 1);

    // After a clearing kill the full label stays for about half a second, and the next wave comes
    // about 3.5 s after that kill, against 1.5 s for the first.
    Advance(0.4f);
    EXPECT_EQ(KillLabel(), "2/2");
    Advance(0.2f);  // 0.6 s after the clearing kill
    EXPECT_EQ(KillLabel(), "0/3");
    Advance(2.8f);  // 3.4 s
    EXPECT_TRUE(WaveHidden(1));
    EXPECT_EQ(game->txtWave->text, "Wave 1");
    Advance(0.2f);  // 3.6 s
    EXPECT_TRUE(WaveShown(1));
    EXPECT_EQ(game->txtWave->text, "Wave 2");

    for (int i = 0; i < 3; ++i) Kill(1, i);
    EXPECT_EQ(GlowsShown(), 2);
    Advance(3.6f);
    EXPECT_EQ(game->txtWave->text, "Wave 3");
    EXPECT_EQ(KillLabel(), "0/1");
    Kill(2, 0);
    EXPECT_EQ(GlowsShown(), 3);
    EXPECT_EQ(LevelManager::waveCount, 3);
    // The last clearing kill releases no further wave; victory follows about 2.5 s later, between
    // the checks at 2.4 s and 2.6 s.
    Advance(2.4f);
    EXPECT_FALSE(game->winVictory->activeSelf());
    Advance(0.2f);
    EXPECT_TRUE(game->winVictory->activeSelf());
    EXPECT_TRUE(GameManager::isComplete);
}

// The banner comes down 2 s after it goes up, and the next wave raises it again.
TEST_F(WaveDirectorTest, TheWaveBannerGoesAfterTwoSeconds) {
    StartMission({{{1, 1}}}, 0);
    engine.Step(kFrame);
    Advance(1.6f);
    ASSERT_TRUE(game->txtWave->gameObject()->activeSelf());
    // The banner rose at about 1.5 s, so its two seconds run out near 3.5 s, between the next two
    // checks.
    Advance(1.8f);  // 3.4 s
    EXPECT_TRUE(game->txtWave->gameObject()->activeSelf());
    Advance(0.2f);  // 3.6 s
    EXPECT_FALSE(game->txtWave->gameObject()->activeSelf());
    EXPECT_TRUE(WaveShown(0)) << "only the banner goes";

    Kill(0, 0);
    Advance(3.6f);
    EXPECT_TRUE(game->txtWave->gameObject()->activeSelf());
    EXPECT_EQ(game->txtWave->text, "Wave 2");
    Advance(2.1f);
    EXPECT_FALSE(game->txtWave->gameObject()->activeSelf());
}

TEST_F(WaveDirectorTest, KillsAfterTheLastWaveCountForNothing) {
    StartMission({{{1}}}, 0);
    engine.Step(kFrame);
    Advance(1.6f);
    Kill(0, 0);
    ASSERT_EQ(LevelManager::waveCount, 1);
    const int killsBefore = LevelManager::enemyCount;
    // The level has one wave and waveCount is already 1, so this death finds no wave to count
    // toward.
    Director()->OnEnemyDie();  // a character outside the waves
    EXPECT_EQ(LevelManager::waveCount, 1);
    EXPECT_EQ(LevelManager::enemyCount, killsBefore);
    EXPECT_EQ(KillLabel(), "1/1");
    Advance(2.6f);
    EXPECT_TRUE(game->winVictory->activeSelf());
}

TEST_F(WaveDirectorTest, ALevelWithoutWavesIsWonTwoAndAHalfSecondsAfterTheStart) {
    StartMission({{{}}}, 0);
    engine.Step(kFrame);
    Advance(2.4f);
    EXPECT_FALSE(game->winVictory->activeSelf());
    Advance(0.2f);
    EXPECT_TRUE(game->winVictory->activeSelf());
    EXPECT_FALSE(game->waveImages[0]->activeSelf());
}

TEST_F(WaveDirectorTest, IntroFlightWaitsFrozenForTheStartButton) {
    StartMission({{{1}, true}}, 0);
    engine.Step(kFrame);
    EXPECT_TRUE(GameManager::isStartLerpCam);
    EXPECT_TRUE(game->lerpCam->activeSelf());
    EXPECT_TRUE(game->winInstructions->activeSelf());
    EXPECT_FALSE(game->player->activeSelf());
    EXPECT_TRUE(Director()->level()->levelObj->activeSelf());
    // The frames keep coming for 30 s, long enough for the flight to end and leave the time scale
    // at 0; the next 5 s therefore add no game time and no wave delay passes.
    Advance(30);
    EXPECT_FALSE(GameManager::isStartLerpCam);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    Advance(5);
    EXPECT_FALSE(game->txtWave->gameObject()->activeSelf()) << "no wave while the scene waits";

    game->StartGame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(game->lerpCam->activeSelf());
    EXPECT_FALSE(game->winInstructions->activeSelf());
    EXPECT_TRUE(game->player->activeSelf());
    // The release delay counts from StartGame, not from the load, so the wave appears within 1.6 s
    // despite the long wait.
    Advance(1.6f);
    EXPECT_TRUE(WaveShown(0));
}

TEST_F(WaveDirectorTest, CutSceneObjectsGoWhenTheLevelAsks) {
    StartMission({{{1}, false, true}}, 0);
    // A copy of the reference, which reads as false once the object is gone; merely hiding the
    // object would not be enough.
    Ref<GameObject> cutScene = game->cutSceneStorage;
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_FALSE(cutScene);
}

// BuildContent binds no death event to the director, so the count can only rise through what the
// mission connects for itself.
TEST_F(WaveDirectorTest, FrameworkDeathsReachTheDirector) {
    StartMission({{{2}}}, 0);
    engine.Step(kFrame);
    Advance(1.6f);
    Kill(0, 0);
    Kill(0, 0);  // already dead: the framework reports a death once
    EXPECT_EQ(LevelManager::enemyCount, 1);
    EXPECT_EQ(KillLabel(), "1/2");
}

// A mission whose Id has no level record: a clear warning, no start and no crash.
TEST_F(WaveDirectorTest, MissingLevelRecordIsReported) {
    LogCapture log;
    StartMission({{{1}}, {{1}}}, 0);
    // Overwritten after the controller's activation but before the first frame, so the lookup uses
    // 4 while only levels 0 and 1 exist.
    game->levelIndex = 4;
    engine.Step(kFrame);
    EXPECT_TRUE(log.Contains("no level record for mission 4 (it has 2)"))
        << testing::PrintToString(log.warnings);
    EXPECT_EQ(Director()->level(), nullptr);
    game->StartGame();
    Director()->OnEnemyDie();
    Advance(3);
    EXPECT_FALSE(game->winMain->activeSelf());
    EXPECT_FALSE(game->winVictory->activeSelf());
}

TEST_F(WaveDirectorTest, VictoryFollowUpGoesThroughTheController) {
    LogCapture log;
    StartMission({{{}}}, 0);
    engine.Step(kFrame);
    // The flag is raised first so that finding it down afterwards shows that LevelCompleted led to
    // its being lowered.
    Director()->SetIsComplete(true);
    Director()->LevelCompleted();
    EXPECT_TRUE(log.Contains("Level Up"));
    EXPECT_FALSE(GameManager::isComplete);
}

}  // namespace
