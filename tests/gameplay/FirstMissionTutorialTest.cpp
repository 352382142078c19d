#include <gtest/gtest.h>

#include <string>

#include "campaign/EventHandlerMaps.h"
#include "core/GlobalValue.h"
#include "platform/fps/PlayerInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "support/MissionBoot.h"

namespace {

// The shipped mission scene from a fresh install: the controls tutorial comes with the
// campaign's first mission until it has been played to its end, and with no other.
class FirstMissionTutorialTest : public MissionBoot {
protected:
    void SetUp() override {
        MissionBoot::SetUp();
        GlobalValue::SetTutorialDone(0);  // a new player's
    }
    // Loads the mission scene for mission `m` of the first group and presses START.
    bool TutorialShownOn(int m) {
        EventHandlerMaps* navigator = FindObjectOfType<EventHandlerMaps>();
        MissionGroups& group = navigator->mapsData->maps[0].missionGroups[0];
        navigator->SetActiveMission(&group.missions[static_cast<size_t>(m)]);
        GameManager::isStartLerpCam = false;
        Time::SetTimeScale(1);
        app.engine().LoadScene("GamePlay");
        Advance(0.5f);  // the mission content is spawned and started
        for (float waited = 0; waited < 15; waited += 0.25f) {
            GameObject* start = At("WinInstructions/Panel/btnStart");
            if (start && start->activeInHierarchy()) {
                start->GetComponent<Button>()->Click();
                Advance(0.25f);
                break;
            }
            Advance(0.25f);
        }
        GameObject* tutorial = At("Tutorial");
        return tutorial && tutorial->activeInHierarchy();
    }
    void EndBriefing() {
        for (int line = 0; line < 2; ++line) {
            At("Tutorial/Window/btnNext")->GetComponent<Button>()->Click();
            Step();
        }
    }
    bool PlayerInputOn() { return At("Player")->GetComponent<PlayerInput>()->inputEnabled; }
    bool HintsDrawn() { return Canvas::IsDrawn(*At("Tutorial/Hints/Scope")->GetComponent<Text>()); }
};

// The briefing is a pause of its own: nothing moves and nothing can be fired under it,
// and no pause window opens over it.
TEST_F(FirstMissionTutorialTest, TheBriefingHoldsTheMissionStill) {
    ASSERT_TRUE(TutorialShownOn(0));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(PlayerInputOn());
    GameManager* game = FindObjectOfType<GameManager>();
    game->BtnPause();
    Step();
    EXPECT_EQ(At("WinPause"), nullptr) << "a pause window opened over the briefing";
    EndBriefing();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(PlayerInputOn());
}

// One hint at a time, and none over a window: the pause hides the hint, an outcome ends
// the tutorial.
TEST_F(FirstMissionTutorialTest, HintsGiveWayToThePauseAndTheOutcome) {
    ASSERT_TRUE(TutorialShownOn(0));
    EndBriefing();
    Input::AddAxisDelta("Mouse X", 3);
    Advance(3.2f);
    ASSERT_TRUE(At("Tutorial/Hints/Scope")->activeSelf()) << "the second hint";
    EXPECT_FALSE(At("Tutorial/Hints/Look")->activeSelf());
    EXPECT_TRUE(HintsDrawn());
    GameManager* game = FindObjectOfType<GameManager>();
    game->BtnPause();
    Step();
    EXPECT_FALSE(HintsDrawn()) << "a hint over the pause window";
    At("WinPause/Panel/btnResume")->GetComponent<Button>()->Click();
    Step();
    Step();
    EXPECT_TRUE(HintsDrawn());
    game->ShowDefeat();
    Step();
    EXPECT_FALSE(At("Tutorial")->activeInHierarchy()) << "the tutorial stays over the outcome";
}

TEST_F(FirstMissionTutorialTest, ComesWithTheFirstMissionUntilFinished) {
    struct Case {
        int mission;
        int done;
        bool shown;
    } cases[] = {{0, 0, true}, {1, 0, false}, {0, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission) + ", TutorialDone " + std::to_string(c.done));
        GlobalValue::SetTutorialDone(c.done);
        EXPECT_EQ(TutorialShownOn(c.mission), c.shown);
    }
}

// The first hint follows the briefing's last NEXT, and the controls strip is back.
TEST_F(FirstMissionTutorialTest, TheBriefingEndsIntoTheFirstHint) {
    ASSERT_TRUE(TutorialShownOn(0));
    EndBriefing();
    EXPECT_TRUE(At("Tutorial/Hints/Look")->activeSelf());
    EXPECT_FALSE(At("Tutorial/Hints/Scope")->activeSelf());
    EXPECT_FALSE(At("Tutorial/Window")->activeSelf());
    EXPECT_TRUE(At("WinControls")->activeSelf());
}

}  // namespace
