/*
 * Loads the shipped front-end scenes by name, runs them for a given time and checks which window
 * or scene has come up. Play does both steps, and its time is a minimum, since two more frames are
 * added. The tests cover scenes that open a window, scenes that lead on to another scene, and a
 * round trip that must not double the managers.
 */
#include "FrontEndFixture.h"
#include "audio/SoundManager.h"

namespace {

// Every front-end scene of the project's content, loaded on its own from a fresh
// install, comes up with the window a player expects there.
class FrontEndScenesTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        UseShippedContent();
    }

    void Play(const std::string& scene, float seconds) {
        ASSERT_TRUE(engine.LoadScene(scene));
        // With 0 seconds two frames still run, enough for the scene to load and spawn its windows.
        for (int i = 0; i < static_cast<int>(seconds * Time::kFixedFramesPerSecond) + 2; ++i) Frame();
    }
};

TEST_F(FrontEndScenesTest, EachSceneOpensOnItsWindow) {
    struct Case {
        const char* scene;
        const char* expected;  // object path that must be active afterwards
    };
    // Menu appears twice because each case checks one object; the scene is loaded again for the
    // second.
    for (Case c : {Case{"Menu", "WinMainMenu/btnPlay"}, Case{"Menu", "WinTopPanel/Bar/btnBack"},
                   Case{"GamePlay", "WinInstructions/Panel/btnStart"}, Case{"Loading", "Canvas/Bar"}}) {
        Play(c.scene, 0);
        EXPECT_NE(GameObject::Find(c.expected), nullptr) << c.scene << ": " << c.expected;
    }
}

TEST_F(FrontEndScenesTest, LoadingScenesEndWhereTheyLead) {
    struct Case {
        const char* scene;
        const char* next;
        // By this time the switch must have happened, and the next scene must still be the active
        // one.
        float seconds;
    };
    for (Case c :
         {Case{"Splash", "Menu", 2.5f}, Case{"MainMenu", "Menu", 1}, Case{"Loading", "WaveLevel", 2}}) {
        Play(c.scene, c.seconds);
        EXPECT_EQ(engine.ActiveSceneName(), c.next) << c.scene;
    }
}

TEST_F(FrontEndScenesTest, SceneFlowsOpenOnTheirOwnWindows) {
    for (auto [scene, window] : {std::pair{"CharacterSelection", "WinCharacterSelection"},
                                 std::pair{"LevelSelection", "WinLevelList"}}) {
        Play(scene, 0);
        EXPECT_EQ(Count(window), 1) << scene;
    }
}

TEST_F(FrontEndScenesTest, ReturningToTheMenuBringsTheFrontEndUpAgainWithOneSetOfManagers) {
    Play("Menu", 0);
    Play("GamePlay", 0);
    EXPECT_EQ(Count("WinMainMenu"), 0);
    Play("Menu", 0);
    EXPECT_EQ(Count("WinMainMenu"), 1);
    EXPECT_EQ(Count("WinTopPanel"), 1);
    // The menu scene has been loaded twice by now, so managers kept from the first visit and new
    // ones would add up to two.
    EXPECT_EQ(Count("MainScripts"), 1);
    EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u);
}

}  // namespace
