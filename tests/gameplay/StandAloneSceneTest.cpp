/*
 * Plays a wave level loaded from a content folder, stepping time by hand and checking which
 * objects can be found afterwards. SetUp opens the folder, loads the scene and takes the
 * controller that comes with it; each test then feeds in damage or input and runs a counted number
 * of frames. The two level tests end the tutorial's dialogue first, because the level stands still
 * under it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "gameplay/GameController.h"
#include "gameplay/TutorialManager.h"
#include "platform/content/ContentFolder.h"
#include "platform/dialogue/DialogueUI.h"
#include "platform/engine/Engine.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "support/LogCapture.h"

namespace {

constexpr float kFrame = 1.0f / 20;

// tests/fixtures/gameplay/standalone: a wave scene authored as a file, its enemies' and
// player's death events bound to the controller, and a controls tutorial beside it.
class StandAloneSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static, so a value left by an earlier test in the same process would carry over.
        GameController::isComplete = false;
        std::string error;
        ASSERT_TRUE(folder.Open(std::filesystem::path(SNIPER_TEST_FIXTURES) / "gameplay/standalone", error))
            << error;
        engine.SetContent(&folder);
        ASSERT_TRUE(engine.LoadScene("WaveLevel"));
        Step();
        Step();
        controller = GameController::Instance.Get();
        ASSERT_NE(controller, nullptr);
    }

    void Step() {
        engine.Step(kFrame);
        Input::EndFrame();
    }
    void Advance(float seconds) {
        // Rounds to the nearest whole frame: 1.6 s is 32 frames of 0.05 s, and the added half
        // keeps float error from dropping one.
        for (int n = static_cast<int>(seconds / kFrame + 0.5f); n > 0; --n) Step();
    }
    // The tutorial's dialogue holds the level still until it ends.
    void EndTutorialDialogue() { FindObjectOfType<TutorialManager>()->InitTutorial(); }
    void KillWave(int w) {
        for (const Ref<GameObject>& e : controller->level()->waves[static_cast<size_t>(w)].enemies)
            e->GetComponent<CharacterDamage>()->ApplyDamage(5, DamageInfo{});
    }
    // Find hands back one object, so a duplicate window shows up just by counting names.
    int Count(const std::string& name) const {
        int n = 0;
        engine.ForEachObject(
            [&](GameObject& go) {
                n += go.name == name ? 1 : 0;
                return true;
            },
            true);
        return n;
    }

    // Declared before the engine, which is given its address, so it is destroyed after it.
    ContentFolder folder;
    Engine engine;
    GameController* controller = nullptr;
    LogCapture quiet_;
};

TEST_F(StandAloneSceneTest, BoundDeathsWinTheAuthoredLevel) {
    EndTutorialDialogue();
    EXPECT_FALSE(GameObject::Find("Levels/Level 0"));
    EXPECT_TRUE(GameObject::Find("Levels/Level 1"));
    Advance(1.6f);
    KillWave(0);
    EXPECT_EQ(GameController::waveCount, 1);
    Advance(3.6f);
    KillWave(1);
    Advance(2.6f);
    EXPECT_TRUE(GameObject::Find("Victory"));
}

TEST_F(StandAloneSceneTest, ThePlayersDeathLeadsToOneDefeatWindow) {
    EndTutorialDialogue();
    GameObject::Find("Player")->GetComponent<PlayerCharacter>()->ApplyDamage(50);
    EXPECT_TRUE(GameObject::Find("Defeat"));
    // The death has already failed the mission; this second call must not add another window.
    controller->MissionFailed();
    Advance(2.1f);
    EXPECT_EQ(Count("WinMissionFail"), 1);
}

TEST_F(StandAloneSceneTest, TheTutorialRunsFromItsDialogue) {
    EXPECT_TRUE(GameObject::Find("TutorialWindow"));
    EXPECT_FALSE(GameObject::Find("Controls"));
    Input::SetButton("Submit", true);
    Step();
    // The release in between makes two separate presses; the controls are expected after the
    // second.
    Input::SetButton("Submit", false);
    Step();
    Input::SetButton("Submit", true);
    Step();
    EXPECT_TRUE(GameObject::Find("Controls"));
    EXPECT_TRUE(GameObject::Find("Hints/Look"));
    EXPECT_FALSE(GameObject::Find("Hints/Change weapon"));
    Input::AddAxisDelta("Mouse X", 3);
    Step();
    Advance(3.1f);
    EXPECT_TRUE(GameObject::Find("Hints/Change weapon"));
}

}  // namespace
