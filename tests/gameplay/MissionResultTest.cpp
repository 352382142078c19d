/*
 * Plays missions to a win or a loss and checks what the result window does: the coins it pays, the
 * progress it saves, the slowdown of the scene and the scene each button leads to. Win and Lose
 * take the usual route to a window; tests that need their own rewards or a second controller spell
 * out the same calls. Labels, payments and scene loads are read only after a Frame or Advance has
 * let the window run. The time scale after a click is read before the next Frame, so the click
 * itself must have restored it.
 */
#include "MissionFixture.h"
#include "gameplay/MissionSuccess.h"

namespace {

// The result windows, opened the way a mission opens them.
class MissionResultTest : public MissionTest {
protected:
    void Win(int missions, int missionId) {
        Play(missions, missionId);
        game->ShowVictory();
        game->LevelComplete();  // missions other than 1, 4, 7... go straight to the window
        // For some missions the rate window comes up first; declining it lets Win end at the
        // victory window there too.
        if (Shown(game->winRateUs)) game->RateNo();
    }

    // GameOver does not open the window at once, so Lose runs 0.1 s past the delay to be sure it
    // is up.
    void Lose() {
        Play(3, 0);
        game->ShowDefeat();
        game->GameOver();
        Advance(GameManager::kLevelFailDelay + 0.1f);
    }

    std::string Score(const std::string& row, const std::string& label) {
        return Label("WinLevelComplete/Panel/" + row + "/" + label);
    }
};

TEST_F(MissionResultTest, VictoryPaysTheRewardAndBonusOnceMarksTheMissionAndSavesAtOnce) {
    const int coinsBefore = 1000;
    MakeCampaign(3, 0);
    coins->SetCoin(coinsBefore);
    // Win leaves no gap between building the campaign and making the controller, so its steps are
    // spelled out here to fit the balance and reward in between.
    Mission(0).rewardCash = 400;
    MakeController();
    Frame();
    game->ShowVictory();
    game->LevelComplete();
    Frame();  // the window's first frame

    EXPECT_EQ(Score("MissionRow", "txtMissionScore"), "400");
    EXPECT_EQ(Score("HeadshotRow", "txtHeadshotScore"), "100");
    EXPECT_EQ(Score("TotalRow", "txtTotalScore"), "500");
    // 400 for the mission plus 100 for headshots takes 1000 to 1500, and the stored total must
    // agree with the live one.
    EXPECT_EQ(coins->Coin(), coinsBefore + 500);
    EXPECT_EQ(GlobalValue::TotalCash(), coinsBefore + 500);
    EXPECT_TRUE(Mission(0).Completed);
    // The pattern begins where a Missions list opens, so only the first mission of a group can
    // match it.
    EXPECT_NE(GlobalValue::SaveMapData().find(
                  R"("Missions":[ {"unlock":"true", "selected":"true", "Completed":"true"})"),
              std::string::npos)
        << GlobalValue::SaveMapData();
    // The next mission opens: it is now the first one left to play.
    EXPECT_EQ(navigator->GetFirstIncompleteMission(&navigator->mapsData->maps[0].missionGroups[0]),
              &Mission(1));

    // Five more seconds with the window open would expose a reward paid again by a later frame.
    Advance(5);
    EXPECT_EQ(coins->Coin(), coinsBefore + 500);
}

TEST_F(MissionResultTest, ReplayingACompletedMissionPaysTheSameTotalAgain) {
    MakeCampaign(3, 2);
    Mission(2).Completed = true;
    Mission(2).rewardCash = 400;
    // Differs from rewardCash so that the two can be told apart: paying it would give 150 + 100 =
    // 250 instead of 500.
    Mission(2).rewardLevelReplay = 150;
    MakeController();
    Frame();
    const int before = coins->Coin();
    game->ShowVictory();
    game->LevelComplete();
    Frame();
    EXPECT_EQ(Score("MissionRow", "txtMissionScore"), "400");
    EXPECT_EQ(Score("TotalRow", "txtTotalScore"), "500");
    EXPECT_EQ(coins->Coin(), before + 500);
}

TEST_F(MissionResultTest, TheSceneSlowsOneSecondAfterAResultWindowOpens) {
    for (bool victory : {true, false}) {
        SCOPED_TRACE(victory ? "victory" : "defeat");
        if (victory) {
            Win(3, 0);
            Frame();
        } else {
            engine.LoadScene("GamePlay");
            Frame();
            // A static flag outlives the scene load, so the victory pass's result has to be
            // cleared by hand before the next controller is made.
            GameManager::isComplete = false;
            MakeController();
            Frame();
            game->ShowDefeat();
            game->GameOver();
            // The window is at most about 0.05 s old here, so the steps below read the scale at no
            // more than 0.95 s and again at 1.1 s or later, either side of the one second mark.
            Advance(GameManager::kLevelFailDelay + 0.05f);
        }
        Advance(0.9f);
        EXPECT_EQ(Time::timeScale(), 1);
        Advance(0.2f);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
    }
}

TEST_F(MissionResultTest, NextPlaysTheFollowingMissionAndTheLastOneLeadsToTheMenu) {
    Win(3, 1);
    Frame();
    ASSERT_TRUE(Click("WinLevelComplete/Panel/btnNext"));
    EXPECT_EQ(Time::timeScale(), 1);
    Frame();
    EXPECT_EQ(loads, std::vector<std::string>{"GamePlay"});
    EXPECT_EQ(navigator->ActiveMission(), &Mission(2));
    EXPECT_EQ(Count("WinLevelComplete"), 0);

    // The second round plays mission 2, the last of three, in the scene the first round loaded, so
    // it needs a new controller and an empty load list.
    loads.clear();
    MakeController();
    Frame();
    game->ShowVictory();
    game->LevelComplete();
    Frame();
    ASSERT_TRUE(Click("WinLevelComplete/Panel/btnNext"));
    Frame();
    EXPECT_EQ(loads, std::vector<std::string>{"Menu"});
}

TEST_F(MissionResultTest, MenuAndRateOnTheVictoryWindow) {
    Win(3, 0);
    Frame();
    ASSERT_TRUE(Click("WinLevelComplete/Panel/btnRate"));
    EXPECT_EQ(OpenedLinks(),
              std::vector<std::string>{"https://store.example.com/rate?id=com.example.sniper"});
    EXPECT_EQ(Count("WinLevelComplete"), 1);
    // Waits out the one second before the slowdown; otherwise the scale would still be 1 and the
    // check after the click would prove nothing.
    Advance(1.5f);
    ASSERT_TRUE(Click("WinLevelComplete/Panel/btnHome"));
    EXPECT_EQ(Time::timeScale(), 1);
    Frame();
    EXPECT_EQ(loads, std::vector<std::string>{"Menu"});
}

TEST_F(MissionResultTest, RestartAndMenuOnTheDefeatWindowRestoreTheTimeScaleFirst) {
    MakeCampaign(3, 0);
    for (auto [button, scene] : {std::pair{"btnRestart", "GamePlay"}, std::pair{"btnHome", "Menu"}}) {
        SCOPED_TRACE(button);
        loads.clear();
        engine.LoadScene("GamePlay");
        Frame();
        // Drops the load of GamePlay made just above by the test, leaving only what the button
        // causes.
        loads.clear();
        GameManager::isComplete = false;
        MakeController();
        Frame();
        game->ShowDefeat();
        game->GameOver();
        Advance(GameManager::kLevelFailDelay + 1.5f);
        ASSERT_FLOAT_EQ(Time::timeScale(), 0.05f);
        ASSERT_TRUE(Click(std::string("WinLevelFail/Panel/") + button));
        EXPECT_EQ(Time::timeScale(), 1);
        Frame();
        EXPECT_EQ(loads, std::vector<std::string>{scene});
    }
}

TEST_F(MissionResultTest, TheDefeatWindowsAuthoredRateAndShareButtons) {
    Lose();
    ASSERT_TRUE(Click("WinLevelFail/Panel/btnRate"));
    ASSERT_TRUE(Click("WinLevelFail/Panel/btnShare"));
    // Two clicks but one link: Rate opens it, while Share leaves its trace in the log.
    EXPECT_EQ(OpenedLinks().size(), 1u);
    EXPECT_TRUE(log.Contains("Share: ") &&
                log.Contains("https://store.example.com/app?id=com.example.sniper"));
    EXPECT_FALSE(log.Contains("Handler binding"));
}

}  // namespace
