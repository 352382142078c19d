/*
 * Plays a DialogueUI assembled by hand and drives it by button click, by input and by a named
 * handler call. The end is counted twice, once through an authored binding to a component on
 * another object and once through a callback added in code, so both routes are covered.
 */
#include <gtest/gtest.h>

#include "platform/dialogue/DialogueUI.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

// Counts the dialogue's end through an authored binding, as a tutorial would hear it.
class EndCounter : public Component {
public:
    int ends = 0;
    void Ended() { ++ends; }
    static const HandlerTable& Handlers() {
        static const HandlerTable table{{"Ended", &EndCounter::Ended}};
        return table;
    }
};
SNIPER_COMPONENT(EndCounter)

class DialogueUITest : public ::testing::Test {
protected:
    // The object stays inactive while it is put together, so the dialogue is not created before
    // its lines, texts and button are set. Activating it and taking one step brings it to its
    // first line, or to its end when there are no lines.
    DialogueUI* Make(std::vector<DialogueLine> lines) {
        counter = GameObject::Create("Tutorial")->AddComponent<EndCounter>();
        GameObject* go = GameObject::Create("Dialogue");
        go->SetActive(false);
        dialogue = go->AddComponent<DialogueUI>();
        dialogue->lines = std::move(lines);
        dialogue->txtSpeaker = GameObject::Create("Speaker", &go->transform())->AddComponent<Text>();
        dialogue->txtLine = GameObject::Create("Line", &go->transform())->AddComponent<Text>();
        dialogue->btnNext = GameObject::Create("Next", &go->transform())->AddComponent<Button>();
        dialogue->advanceButton = "Submit";
        dialogue->onEnd.push_back(ClickBinding{counter->gameObject(), "EndCounter", "Ended", ""});
        dialogue->ended.Add([this] { ++codeEnds; });
        go->SetActive(true);
        Step();
        return dialogue;
    }
    // Input's frame is closed after the engine's step, so the step still sees a button set just
    // before it.
    void Step() {
        engine.Step(Time::kFixedStep);
        Input::EndFrame();
    }

    Engine engine;
    DialogueUI* dialogue = nullptr;
    EndCounter* counter = nullptr;
    int codeEnds = 0;
};

TEST_F(DialogueUITest, LinesAdvanceByButtonAndInputAndEndOnce) {
    Make({{"Sergeant", "Eyes up, rookie."}, {"Sergeant", "Drag to look."}, {"", "Good luck."}});
    EXPECT_EQ(dialogue->txtSpeaker->text, "Sergeant");
    EXPECT_EQ(dialogue->txtLine->text, "Eyes up, rookie.");

    dialogue->btnNext->Click();
    EXPECT_EQ(dialogue->txtLine->text, "Drag to look.");
    Input::SetButton("Submit", true);
    Step();
    EXPECT_EQ(dialogue->currentLine(), 2u);
    EXPECT_EQ(dialogue->txtSpeaker->text, "");
    EXPECT_EQ(counter->ends, 0);

    dialogue->btnNext->Click();
    EXPECT_TRUE(dialogue->finished());
    EXPECT_EQ(counter->ends, 1);
    EXPECT_EQ(codeEnds, 1);
    dialogue->btnNext->Click();
    // The handler is still found and returns true after the end, yet neither call raises the
    // count.
    EXPECT_TRUE(dialogue->CallHandler("Next", ""));
    EXPECT_EQ(counter->ends, 1) << "a dialogue ends once";
}

TEST_F(DialogueUITest, SwitchedOffItIgnoresThePlayer) {
    Make({{"", "One"}, {"", "Two"}});
    dialogue->SetEnabled(false);
    dialogue->btnNext->Click();
    Input::SetButton("Submit", true);
    Step();
    EXPECT_EQ(dialogue->currentLine(), 0u);
    EXPECT_EQ(counter->ends, 0);
}

TEST_F(DialogueUITest, WithoutLinesItEndsOnItsFirstFrame) {
    Make({});
    // The step inside Make was that first frame, so no further one is needed.
    EXPECT_TRUE(dialogue->finished());
    EXPECT_EQ(counter->ends, 1);
}

}  // namespace
