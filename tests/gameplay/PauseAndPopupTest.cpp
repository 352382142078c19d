/*
 * Opens the pause window and the general popup, clicks their buttons and checks the time scale,
 * the saved settings and the scene loads that follow. The pause window slows the scene by its
 * first frame, whereas a popup's effect depends on its role, which OpenPopup sets. Closing a
 * window restores the time scale within the click, but the window itself is counted as gone only
 * after the next Frame. Scene loads are likewise read one Frame after the click.
 */
#include "MissionFixture.h"
#include "ads/AdMobManager.h"
#include "gameplay/PopupGameplay.h"

namespace {

class PauseAndPopupTest : public MissionTest {
protected:
    void OpenPause() {
        Play(3, 0);
        game->BtnPause();
        Frame();
    }

    // The role is set between Spawn and the first Frame, so that frame already runs with it. The
    // returned pointer is for use while the popup is still open.
    PopupGameplay* OpenPopup(Popup role) {
        GameObject* popup = Spawn("WinPopup");
        popup->GetComponent<PopupGameplay>()->popup = role;
        Frame();
        return popup->GetComponent<PopupGameplay>();
    }
};

TEST_F(PauseAndPopupTest, ThePauseWindowSlowsTheSceneUntilResumed) {
    OpenPause();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.03f);
    // The slowdown has to hold for as long as the window stays open, not just on its first frame.
    Advance(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.03f);
    ASSERT_TRUE(Click("WinPause/Panel/btnResume"));
    EXPECT_EQ(Time::timeScale(), 1);
    Frame();
    EXPECT_EQ(Count("WinPause"), 0);
    // Read again once the window is gone, in case its removal changes the scale.
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(PauseAndPopupTest, ThePauseWindowRestartsTheMissionOrReturnsToTheMenu) {
    for (auto [button, scene] : {std::pair{"btnRestart", "GamePlay"}, std::pair{"btnHome", "Menu"}}) {
        SCOPED_TRACE(button);
        engine.LoadScene("GamePlay");
        Frame();
        loads.clear();
        // Spawned straight from its template, without BtnPause or a controller made here, so the
        // buttons have to work on their own.
        GameObject::Spawn(*engine.Template("WinPause"));
        Frame();
        ASSERT_TRUE(Click(std::string("WinPause/Panel/") + button));
        EXPECT_EQ(Time::timeScale(), 1);
        Frame();
        EXPECT_EQ(loads, std::vector<std::string>{scene});
    }
}

TEST_F(PauseAndPopupTest, TheSwitchesStartFromTheSavedValuesAndToggle) {
    Play(3, 0);
    // Saved before the window opens, and with opposite values, so that a switch reading the other
    // one's setting would show the wrong label.
    GlobalValue::SetMusicHandler(1);
    GlobalValue::SetSoundHandler(0);
    game->BtnPause();
    Frame();
    EXPECT_EQ(Label("WinPause/Panel/MusicRow/btnMusic/txtMusic"), "ON");
    EXPECT_EQ(Label("WinPause/Panel/SoundRow/btnSound/txtSound"), "OFF");
    ASSERT_TRUE(Click("WinPause/Panel/MusicRow/btnMusic"));
    EXPECT_EQ(GlobalValue::MusicHandler(), 0);
    EXPECT_EQ(Label("WinPause/Panel/MusicRow/btnMusic/txtMusic"), "OFF");
    ASSERT_TRUE(Click("WinPause/Panel/MusicRow/btnMusic"));
    EXPECT_EQ(GlobalValue::MusicHandler(), 1);
    EXPECT_EQ(Label("WinPause/Panel/MusicRow/btnMusic/txtMusic"), "ON");
    ASSERT_TRUE(Click("WinPause/Panel/SoundRow/btnSound"));
    EXPECT_EQ(GlobalValue::SoundHandler(), 1);
    EXPECT_EQ(Label("WinPause/Panel/SoundRow/btnSound/txtSound"), "ON");
}

TEST_F(PauseAndPopupTest, APopupSlowsTheSceneAfterOneSecondAndResumeRestoresAtOnce) {
    for (Popup role : {Popup::Pause, Popup::LevelFail}) {
        // Gives both roles the same start, so the slowdown seen below belongs to the popup of this
        // pass.
        Time::SetTimeScale(1);
        OpenPopup(role);
        Advance(0.9f);
        EXPECT_EQ(Time::timeScale(), 1);
        // Together with the step above this reaches 1.1 s, just past the one second delay.
        Advance(0.2f);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
        ASSERT_TRUE(Click("WinPopup/Panel/btnResume"));
        EXPECT_EQ(Time::timeScale(), 1);
        Frame();
        EXPECT_EQ(Count("WinPopup"), 0);
    }
}

TEST_F(PauseAndPopupTest, ALevelUpPopupSavesTheMissionEvenWhenLeftAtOnceAndPaysNothing) {
    MakeCampaign(3, 1);
    const int before = coins->Coin();
    OpenPopup(Popup::LevelUp);
    // Only the single Frame in OpenPopup has run by now, so the save cannot wait for a delay such
    // as the one second before the slowdown.
    ASSERT_TRUE(Click("WinPopup/Panel/btnMainMenu"));
    Frame();
    EXPECT_TRUE(Mission(1).Completed);
    EXPECT_NE(GlobalValue::SaveMapData().find(R"("Completed":"true"})"), std::string::npos);
    // Unlike the victory window, this popup marks the mission complete without adding its reward.
    EXPECT_EQ(coins->Coin(), before);
    EXPECT_EQ(loads, std::vector<std::string>{"MainMenu"});
}

TEST_F(PauseAndPopupTest, PopupButtonsLeadWhereTheyShould) {
    for (auto [button, scene] : {std::pair{"btnMainMenu", "MainMenu"}, std::pair{"btnReplay", "Loading"}}) {
        SCOPED_TRACE(button);
        engine.LoadScene("GamePlay");
        Frame();
        loads.clear();
        OpenPopup(Popup::Pause);
        ASSERT_TRUE(Click(std::string("WinPopup/Panel/") + button));
        Frame();
        EXPECT_EQ(loads, std::vector<std::string>{scene});
    }
    engine.LoadScene("GamePlay");
    Frame();
    // Clears the test's own load of GamePlay, so the list holds only what BtnNext causes.
    loads.clear();
    OpenPopup(Popup::LevelUp)->BtnNext();
    Frame();
    EXPECT_EQ(loads, std::vector<std::string>{"MainMenu"});
}

TEST_F(PauseAndPopupTest, APopupOfUnknownRoleOpensWithoutSlowingAndStillCloses) {
    OpenPopup(static_cast<Popup>(7));
    // Twice the delay after which the other roles slow the scene, so a late slowdown would be
    // seen.
    Advance(2);
    EXPECT_EQ(Time::timeScale(), 1);
    ASSERT_TRUE(Click("WinPopup/Panel/btnResume"));
    Frame();
    EXPECT_EQ(Count("WinPopup"), 0);
}

TEST_F(PauseAndPopupTest, TheVideoButtonPromisesFiveHundredCoins) {
    // The flag is static: cleared first so that only the click can set it, and again at the end so
    // that it does not leak into later tests.
    AdMobManager::isCash = false;
    OpenPopup(Popup::Pause);
    ASSERT_TRUE(Click("WinPopup/Panel/btnVideo"));
    EXPECT_TRUE(AdMobManager::isCash);
    EXPECT_EQ(AdMobManager::Instance()->cashReward, 500);
    AdMobManager::isCash = false;
}

}  // namespace
