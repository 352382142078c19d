/*
 * Plays missions through GameManager and the buttons of its panels, from briefing to result
 * window. Most tests call Play, advance game time until a panel is up, click it by its path and
 * then count spawned windows or log lines. Counting shows that an outcome is presented once even
 * when several triggers ask for it. Many missions here have no waves, so victory arrives by itself
 * soon after the start.
 */
#include "MissionFixture.h"
#include "platform/anim/Animator.h"
#include "platform/math/Math.h"

namespace {

// Tests wait 0.1 s longer than this before they expect the victory panel.
constexpr float kVictoryAfterStart = 2.5f;  // a level without waves

TEST_F(MissionTest, AMissionOpensOnItsBriefingWithTheGroupsContent) {
    MakeCampaign(3, 2, true);  // the intro flight keeps the briefing up
    // The objective is written before the controller is made, so that the briefing can pick it up.
    Mission(2).missionObjective = "Hold the bridge";
    MakeController();
    EXPECT_EQ(game->levelIndex, 2);
    EXPECT_EQ(Count("TestMissions"), 1);
    Frame();
    EXPECT_FALSE(Shown(game->winMain));
    EXPECT_FALSE(Shown(game->winControls));
    EXPECT_TRUE(Shown(game->winInstructions));
    EXPECT_EQ(game->missionTxt->text, "Hold the bridge");
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(MissionTest, TheStartButtonStartsTheMissionAfterTheIntroFlightFrozeTheScene) {
    Play(1, 0, true);
    // Long enough for the intro camera to arrive, which is what sets the time scale to 0. The
    // start button has to work in that frozen state and bring the scale back to 1.
    Advance(8);
    EXPECT_FALSE(GameManager::isStartLerpCam);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_LE(Math::Distance(game->lerpCam->transform().position(), Vec3(0, 20, 30)),
              GameManager::kArrivalDistance);
    EXPECT_TRUE(Shown(game->winInstructions));

    ASSERT_TRUE(Click("WinInstructions/Panel/btnStart"));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(Shown(game->winInstructions));
    EXPECT_TRUE(Shown(game->winMain));
}

struct RatingCase {
    int missionId;
    int gameRated;
    bool prompt;
};

class VictoryRatingTest : public MissionTest, public ::testing::WithParamInterface<RatingCase> {};

// Missions 1, 4, 7... ask for a rating until the player has rated.
TEST_P(VictoryRatingTest, VictoryAsksForARatingOnlyOnEveryThirdMissionWhileNotRated) {
    const RatingCase c = GetParam();
    GlobalValue::SetGameRated(c.gameRated);
    // Six missions give each id in the cases, 0 to 4, a place in the campaign.
    Play(6, c.missionId);
    Advance(kVictoryAfterStart + 0.1f);
    ASSERT_TRUE(Shown(game->winVictory));
    ASSERT_TRUE(Click("WinVictory/btnContinue"));
    EXPECT_EQ(Shown(game->winRateUs), c.prompt);
    // The prompt holds the result window back; without a prompt the same click spawns it.
    EXPECT_EQ(Count("WinLevelComplete"), c.prompt ? 0 : 1);
}

// Ids 1 and 4 prompt while unrated, and the last two cases repeat them with a rating saved.
INSTANTIATE_TEST_SUITE_P(Missions, VictoryRatingTest,
                         ::testing::Values(RatingCase{0, 0, false}, RatingCase{1, 0, true},
                                           RatingCase{2, 0, false}, RatingCase{3, 0, false},
                                           RatingCase{4, 0, true}, RatingCase{1, 1, false},
                                           RatingCase{4, 1, false}));

TEST_F(MissionTest, TheVictoryPanelMovesOnOnceWhetherTappedOrLeftAlone) {
    Play(3, 0);
    Advance(kVictoryAfterStart + 0.1f);
    ASSERT_TRUE(Click("WinVictory/btnContinue"));
    Advance(4);  // the panel's own move-on comes too
    // The third request to move on, after the tap and the panel's own timer. The single "Level Up"
    // line and single window show that the later two had no effect.
    game->LevelComplete();
    EXPECT_EQ(Count("WinLevelComplete"), 1);
    EXPECT_EQ(Lines("isComplete: True"), 1);
    EXPECT_EQ(Lines("isComplete: False"), 1);
    EXPECT_EQ(Lines("Level Up"), 1);
    EXPECT_FALSE(Shown(game->winControls));
    EXPECT_TRUE(game->pnWait->GetComponent<Animator>()->IsInState("FadeScreen") || Shown(game->pnWait));
}

class SubmittedStarsTest : public MissionTest, public ::testing::WithParamInterface<int> {};

TEST_P(SubmittedStarsTest, SaveTheRatingAndOnlyHighOnesOpenTheStorePage) {
    const int stars = GetParam();
    // Mission 1 is one of those that ask for a rating, so continuing from its victory leads to the
    // prompt.
    Play(3, 1);
    Advance(kVictoryAfterStart + 0.1f);
    ASSERT_TRUE(Click("WinVictory/btnContinue"));
    ASSERT_TRUE(Click("WinRateUs/Panel/Stars/Star" + std::to_string(stars)));
    ASSERT_TRUE(Click("WinRateUs/Panel/btnSubmit"));
    EXPECT_EQ(GlobalValue::GameRated(), 1);
    EXPECT_EQ(OpenedLinks().size(), stars >= 4 ? 1u : 0u);
    EXPECT_FALSE(Shown(game->winRateUs));
    EXPECT_EQ(Count("WinLevelComplete"), 1);
}

// The end of Range is excluded, so this runs for 1 to 5 stars.
INSTANTIATE_TEST_SUITE_P(Stars, SubmittedStarsTest, ::testing::Range(1, 6));

TEST_F(MissionTest, NoThanksOnThePromptGoesStraightToTheResultWindow) {
    Play(3, 1);
    Advance(kVictoryAfterStart + 0.1f);
    ASSERT_TRUE(Click("WinVictory/btnContinue"));
    ASSERT_TRUE(Click("WinRateUs/Panel/btnNo"));
    // Declining saves nothing, so a later mission can ask again.
    EXPECT_EQ(GlobalValue::GameRated(), 0);
    EXPECT_EQ(Count("WinLevelComplete"), 1);
}

TEST_F(MissionTest, AStarClickKeepsEarlierStarsShownAndCountsTheLastOne) {
    Play(3, 1);
    EXPECT_FALSE(Shown(game->btnSubmit));
    game->RateStarClick(5);
    game->RateStarClick(2);
    EXPECT_EQ(game->starCount, 2);
    for (const Ref<GameObject>& star : game->stars) EXPECT_TRUE(Shown(star));
    EXPECT_FALSE(Shown(game->hand));
    EXPECT_TRUE(Shown(game->btnSubmit));
}

TEST_F(MissionTest, ThePlayersDeathShowsTheDefeatPanelAndOneDefeatWindowThreeSecondsLater) {
    Play(3, 0);
    playerCharacter->ApplyDamage(500);
    ASSERT_TRUE(Shown(game->winDefeat));
    ASSERT_TRUE(Click("WinDefeat/btnContinue"));
    // Asks for the defeat again right after the tap; a single "Level Fail" line and, after the
    // delay, a single window must result.
    game->GameOver();
    EXPECT_EQ(Lines("Level Fail"), 1);
    Advance(GameManager::kLevelFailDelay - 0.1f);
    EXPECT_EQ(Count("WinLevelFail"), 0);
    Advance(0.2f);
    EXPECT_EQ(Count("WinLevelFail"), 1);
    Advance(5);
    EXPECT_EQ(Count("WinLevelFail"), 1);
}

TEST_F(MissionTest, TheDefeatWindowWaitsOnGameTime) {
    Play(3, 0);
    game->ShowDefeat();
    game->GameOver();
    // With game time stopped the delay must not run down, however many frames pass. Once the scale
    // is 1 again, the full delay still brings the window.
    Time::SetTimeScale(0);
    Advance(5);
    EXPECT_EQ(Count("WinLevelFail"), 0);
    Time::SetTimeScale(1);
    Advance(GameManager::kLevelFailDelay);
    EXPECT_EQ(Count("WinLevelFail"), 1);
}

// Dying once the victory is up (or winning once dead) must not present the other outcome.
TEST_F(MissionTest, DyingAfterTheVictoryShowsNoDefeat) {
    Play(3, 0);
    Advance(kVictoryAfterStart + 0.1f);
    ASSERT_TRUE(Shown(game->winVictory));
    playerCharacter->ApplyDamage(500);
    EXPECT_FALSE(Shown(game->winDefeat));
}

// The reverse order of the test above: whichever outcome is shown first keeps the other away.
TEST_F(MissionTest, WinningAfterDeathShowsNoVictory) {
    Play(3, 0);
    game->ShowDefeat();
    game->ShowVictory();
    EXPECT_FALSE(Shown(game->winVictory));
    EXPECT_TRUE(Shown(game->winDefeat));
}

TEST_F(MissionTest, TheHudPauseButtonOpensThePauseWindow) {
    Play(3, 0);
    ASSERT_TRUE(Click("WinObjective/btnPause"));
    EXPECT_EQ(Count("WinPause"), 1);
}

TEST_F(MissionTest, APanelButtonWithoutAControllerSaysSo) {
    // Spawned without Play, so no controller exists to take the click. The click itself still
    // succeeds, and the log names the handler that found no receiver.
    GameObject* panel = Spawn("WinVictory");
    panel->SetActive(true);
    ASSERT_TRUE(Path(panel, "btnContinue")->GetComponent<Button>()->Click());
    EXPECT_TRUE(log.Contains("no GameManager or GameController is loaded for handler 'LevelComplete'"));
}

}  // namespace
