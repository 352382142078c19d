/*
 * Drives the tutorial on a scene built in code, from the dialogue to the last hint. Build wires
 * the manager, the dialogue and three hints; the end of the dialogue calls InitTutorial through a
 * binding, and the first hint comes up. From there a test moves on either by input, which brings
 * the next hint about three seconds later, or by calling ControlUI, which moves one step at once.
 */
#include <gtest/gtest.h>

#include "core/GlobalValue.h"
#include "gameplay/TutorialInfo.h"
#include "gameplay/TutorialManager.h"
#include "platform/dialogue/DialogueUI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "support/LogCapture.h"

namespace {

constexpr float kFrame = 1.0f / 20;

// The tutorial scene: the manager with its introductory dialogue on one object, the
// tutorial window, the touch controls, and three hints: look, change weapon, reload.
class TutorialTest : public ::testing::Test {
protected:
    void Build(bool reloadClicked = false) {
        GameObject* go = GameObject::Create("Tutorial");
        // Kept inactive until the binding, windows and hints are filled in, so the components do
        // not come up half wired.
        go->SetActive(false);
        manager = go->AddComponent<TutorialManager>();
        dialogue = go->AddComponent<DialogueUI>();
        dialogue->lines = {{"Sergeant", "Eyes up."}};
        dialogue->onEnd.push_back(ClickBinding{go, "TutorialManager", "InitTutorial", ""});
        manager->winTutorial = GameObject::Create("winTutorial");
        manager->winControls = GameObject::Create("winControls");
        Hint("Look", TutorialButtons::LookTrack, "Mouse X", false);
        Hint("Change weapon", TutorialButtons::GunChange, "GunChange", false);
        Hint("Reload", TutorialButtons::Reload, "Reload", reloadClicked);
        go->SetActive(true);
        Step();
    }
    void Hint(const std::string& name, TutorialButtons button, const std::string& control, bool clicked) {
        GameObject* hint = GameObject::Create(name);
        auto* info = hint->AddComponent<TutorialInfo>();
        info->tutorialButtons = button;
        info->AxixString = control;
        // The order of the Hint calls is the step order: index 0 is look, 1 change weapon, 2
        // reload, as HintShown and currIndex count them.
        manager->tutorials.push_back(Tutorial{name, hint, button, clicked});
    }

    void Step() {
        engine.Step(kFrame);
        Input::EndFrame();
    }
    void Advance(float seconds) {
        for (int n = static_cast<int>(seconds / kFrame + 0.5f); n > 0; --n) Step();
    }
    bool HintShown(size_t i) const { return manager->tutorials[i].obj->activeSelf(); }
    void EndDialogue() {
        // Build gives the dialogue a single line, so one Next ends it.
        dialogue->Next();
        Step();
    }

    Engine engine;
    TutorialManager* manager = nullptr;
    DialogueUI* dialogue = nullptr;
};

TEST_F(TutorialTest, TheDialogueEndsIntoTheFirstHint) {
    Build();
    EXPECT_TRUE(manager->winTutorial->activeSelf());
    EXPECT_FALSE(manager->winControls->activeSelf());
    EndDialogue();
    EXPECT_FALSE(dialogue->enabled()) << "the dialogue is switched off";
    EXPECT_FALSE(manager->winTutorial->activeSelf());
    EXPECT_TRUE(manager->winControls->activeSelf());
    EXPECT_TRUE(HintShown(0));
    EXPECT_FALSE(HintShown(1));
    EXPECT_FALSE(HintShown(2));
    EXPECT_EQ(manager->currIndex, 0);
}

TEST_F(TutorialTest, TheDialogueHoldsTheGameStillUntilItEnds) {
    Build();
    EXPECT_EQ(Time::timeScale(), 0);
    EndDialogue();
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(TutorialTest, LookingOnceShowsTheNextHintThreeSecondsLater) {
    Build();
    EndDialogue();
    LogCapture log;
    Input::AddAxisDelta("Mouse X", 4);
    Step();
    // One frame plus 57 makes 2.90 s, just short of the wait; the 6 frames after the second look
    // make 3.20 s. Had that look restarted the wait, the hint would not be up before 5.9 s.
    Advance(2.85f);
    EXPECT_FALSE(HintShown(1));
    Input::AddAxisDelta("Mouse X", -3);  // looking again changes nothing
    Advance(0.3f);
    EXPECT_TRUE(HintShown(1));
    EXPECT_FALSE(HintShown(0)) << "one hint at a time";
    EXPECT_EQ(log.lines, std::vector<std::string>{"Update Click"});
    Input::AddAxisDelta("Mouse X", 2);
    Advance(4);
    EXPECT_FALSE(HintShown(2));
    EXPECT_EQ(manager->currIndex, 1);
}

// Weapon change is a button, not an axis: a press shorter than a frame still counts.
TEST_F(TutorialTest, ChangingWeaponFinishesItsStep) {
    Build();
    EndDialogue();
    manager->ControlUI();  // past the look step
    ASSERT_TRUE(HintShown(1));
    // Pressed and released before the frame runs, so the button is already up by then. 59 frames,
    // 2.95 s, are still too early for the next hint; 63 frames, 3.15 s, are enough.
    Input::SetButton("GunChange", true);
    Input::SetButton("GunChange", false);
    Step();
    Advance(2.9f);
    EXPECT_FALSE(HintShown(2));
    Advance(0.2f);
    EXPECT_TRUE(HintShown(2));
}

TEST_F(TutorialTest, PastTheLastStepNothingHappens) {
    Build();
    EndDialogue();
    // Three hints take indices 0 to 2, so the third call leaves the last one; the fourth still
    // counts on, to index 4.
    for (int i = 0; i < 4; ++i) manager->ControlUI();
    EXPECT_FALSE(HintShown(0) || HintShown(1) || HintShown(2)) << "a finished tutorial leaves no hint";
    manager->UpdateControlsUI(static_cast<TutorialButtons>(9));
    EXPECT_EQ(manager->currIndex, 4) << "an unknown step is ignored";
}

// Going past the last step finishes the tutorial for good; showing the last hint does not.
TEST_F(TutorialTest, OnlyFinishingTheLastStepSavesTheTutorialAsDone) {
    Build();
    EndDialogue();
    manager->ControlUI();
    manager->ControlUI();
    ASSERT_TRUE(HintShown(2));
    EXPECT_EQ(GlobalValue::TutorialDone(), 0);
    manager->ControlUI();
    EXPECT_EQ(GlobalValue::TutorialDone(), 1);
}

TEST_F(TutorialTest, AStepAuthoredClickedStaysShown) {
    // Reload is authored as clicked, so it shows beside the look hint although the current step is
    // the first.
    Build(true);
    EndDialogue();
    EXPECT_TRUE(HintShown(0));
    EXPECT_FALSE(HintShown(1));
    EXPECT_TRUE(HintShown(2));
}

}  // namespace
