/*
 * Runs short text scripts against a made-up two-scene game and checks the exit code, the message
 * and the number of frames. A script is parsed, given to a ScriptRunner, and driven either by
 * HeadlessRunner::Run or by a loop in the test that supplies real frame times. Its commands act on
 * the objects the fixture builds, while a probe component on the canvas counts input as game code
 * sees it. Frame order matters: the runner acts first, the engine steps, and only then does
 * Input::EndFrame close the frame.
 */
#include <gtest/gtest.h>

#include "host/headless/HeadlessRunner.h"
#include "host/headless/ScriptRunner.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

// Counts the edges of one virtual button and samples an axis, frame by frame.
class InputProbe : public Component {
public:
    // Adds each bool as 0 or 1, so the totals are numbers of frames. A press that stayed "down"
    // for two frames would show as downs = 2.
    void OnUpdate() override {
        downs += Input::GetButtonDown("Fire");
        ups += Input::GetButtonUp("Fire");
        heldFrames += Input::GetButton("Fire");
        if (Input::GetAxis("Mouse X") != 0) axisFrames++;
    }
    int downs = 0, ups = 0, heldFrames = 0, axisFrames = 0;
};

GameObject* Child(GameObject* parent, const std::string& name) {
    return GameObject::Create(name, &parent->transform());
}

// Menu: Canvas/MainMenu with a title, a play button (retitles, saves, loads "Game"),
// a locked button, a hidden button and a plain label.
class ScriptRun : public testing::Test {
protected:
    ScriptRun() {
        engine.RegisterScene("Menu", [](Scene& s) {
            GameObject* canvas = Engine::Get().CreateObjectIn(s, "Canvas");
            canvas->AddComponent<InputProbe>();
            GameObject* menu = Child(canvas, "MainMenu");
            Child(menu, "Title")->AddComponent<Text>()->text = "Sniper";
            // The preferences are written before the scene change, and an unset "Plays" reads as
            // 0, so the first click stores 1.
            Child(menu, "btnPlay")->AddComponent<Button>()->AddListener([] {
                GameObject::Find("Canvas/MainMenu/Title")->GetComponent<Text>()->text = "Loading";
                Preferences::Store().SetInt("Plays", Preferences::Store().GetInt("Plays") + 1);
                Preferences::Store().SetString("Last", "Menu");
                Engine::Get().LoadScene("Game");
            });
            Child(menu, "btnLocked")->AddComponent<Button>()->interactable = false;
            GameObject* hidden = Child(menu, "btnHidden");
            hidden->AddComponent<Button>();
            // The object has a Button and is only switched off, so a click on it must fail for
            // being inactive and not for lacking a button.
            hidden->SetActive(false);
            Child(menu, "Label")->AddComponent<Text>();
            Child(menu, "btnExit")->AddComponent<Button>()->AddListener([] { Services::Quit(); });
        });
        // This scene has no Canvas, so Probe() relies on the objects of "Menu".
        engine.RegisterScene("Game", [](Scene& s) { Engine::Get().CreateObjectIn(s, "Player"); });
        engine.LoadScene("Menu");
        // This frame runs before any script starts and is not part of the frame counts in the
        // results.
        Step();
    }
    // EndFrame has to follow the step: the components must see this frame's button edges before
    // they are cleared.
    void Step() {
        engine.Step(Time::kFixedStep);
        Input::EndFrame();
    }
    // Without a limit the run ends with the script. The parse check is an EXPECT because gtest's
    // fatal ASSERT macros cannot be used in a function that returns a value.
    HeadlessRunner::Result Run(const std::string& text, std::optional<int64_t> limit = std::nullopt) {
        Script script;
        std::string error;
        EXPECT_TRUE(Script::Parse(text, "play.txt", script, error)) << error;
        ScriptRunner runner(std::move(script), engine);
        return HeadlessRunner::Run(engine, limit, &runner);
    }
    InputProbe& Probe() { return *GameObject::Find("Canvas")->GetComponent<InputProbe>(); }

    Engine engine;
};

TEST_F(ScriptRun, ClickThenChecksPass) {
    // "Never" and "Nothing" are not set by the menu: a missing preference passes as 0 or as an
    // empty text, depending on the value expected.
    HeadlessRunner::Result r =
        Run("expect-text Canvas/MainMenu/Title Sniper\n"
            "expect-active Canvas/MainMenu/btnPlay\n"
            "click Canvas/MainMenu/btnPlay\n"
            "expect-scene Game\n"
            "expect-active Player\n"
            "expect-pref Plays 1\n"
            "expect-pref Last Menu\n"
            "expect-pref Never 0\n"
            "expect-pref Nothing \"\"\n");
    EXPECT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(r.frames, 1) << "a click takes the one frame that delivers it; checks take none";
}

TEST_F(ScriptRun, FailedExpectTextShowsLineExpectedAndFound) {
    HeadlessRunner::Result r =
        Run("# the title\n"
            "wait 0.5\n"
            "expect-text Canvas/MainMenu/Title Snipe\n"
            "quit\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.message,
              "script play.txt:3: expect-text Canvas/MainMenu/Title Snipe\n"
              "expected text \"Snipe\", found \"Sniper\"");
    // 0.5 s is 30 frames at 60 per second; the failed check adds none and ends the run before
    // "quit".
    EXPECT_EQ(r.frames, 30);
}

TEST_F(ScriptRun, FailedExpectSceneShowsLineExpectedAndFound) {
    HeadlessRunner::Result r = Run("frames 2\nexpect-scene Game\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.message, "script play.txt:2: expect-scene Game\nexpected scene Game, found scene Menu");
}

struct FailCase {
    std::string line;
    std::string expectedFound;
};

// Takes the scenes and helpers from ScriptRun and adds only the parameter, so each case starts
// from a newly built menu.
class ScriptFailure : public ScriptRun, public testing::WithParamInterface<FailCase> {};

TEST_P(ScriptFailure, SaysWhatWasWrong) {
    HeadlessRunner::Result r = Run(GetParam().line + "\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.message, "script play.txt:1: " + GetParam().line + "\n" + GetParam().expectedFound);
}

// The four clicks fail at successive stages: no object, an inactive one, one without a Button, and
// a Button that is not interactable. For an unset preference the expected value decides what is
// reported: 2 gives 0, while Game gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptFailure,
    testing::Values(
        FailCase{"click Canvas/MainMenu/btnNone",
                 "expected an interactable button at Canvas/MainMenu/btnNone, found no object at "
                 "Canvas/MainMenu/btnNone"},
        FailCase{"click Canvas/MainMenu/btnHidden",
                 "expected an interactable button at Canvas/MainMenu/btnHidden, found the object at "
                 "Canvas/MainMenu/btnHidden inactive"},
        FailCase{
            "click Canvas/MainMenu/Label",
            "expected an interactable button at Canvas/MainMenu/Label, found an object without a Button"},
        FailCase{"click Canvas/MainMenu/btnLocked",
                 "expected an interactable button at Canvas/MainMenu/btnLocked, found its Button not "
                 "interactable"},
        FailCase{"expect-active Canvas/MainMenu/btnHidden",
                 "expected an active object at Canvas/MainMenu/btnHidden, found the object at "
                 "Canvas/MainMenu/btnHidden inactive"},
        FailCase{"expect-text Canvas/MainMenu/btnPlay Play",
                 "expected text \"Play\" at Canvas/MainMenu/btnPlay, found an object without a Text"},
        FailCase{"expect-pref Plays 2", "expected pref Plays = 2, found 0"},
        FailCase{"expect-pref Last Game", "expected pref Last = \"Game\", found \"\""},
        FailCase{"pad a", "expected a game controller, found a run without a window, which has none"}));

TEST_F(ScriptRun, PressIsDownOneFrameThenUp) {
    // The first frame sees the button down and held, the second sees it released, so a press costs
    // two frames.
    HeadlessRunner::Result r = Run("press Fire\n");
    EXPECT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(r.frames, 2);
    EXPECT_EQ(Probe().downs, 1);
    EXPECT_EQ(Probe().heldFrames, 1);
    EXPECT_EQ(Probe().ups, 1);
}

TEST_F(ScriptRun, HoldAndAxisLastTheirSeconds) {
    // 0.5 s holds the button for 30 frames and 0.25 s holds the axis for 15. The three frames at
    // the end would raise the counts if either stayed on.
    HeadlessRunner::Result r = Run("hold Fire 0.5\naxis Mouse X 0.3 0.25\nframes 3\n");
    EXPECT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(Probe().downs, 1);
    EXPECT_EQ(Probe().heldFrames, 30);
    EXPECT_EQ(Probe().ups, 1);
    EXPECT_EQ(Probe().axisFrames, 15) << "the axis returns to 0 afterwards";
}

TEST_F(ScriptRun, QuitEndsTheRunBeforeTheFrameLimit) {
    HeadlessRunner::Result r = Run("frames 3\nquit\n", 100);
    EXPECT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(r.frames, 3);
    EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(ScriptRun, ScriptWithoutQuitRunsOnToTheFrameLimit) {
    // The script is done after 3 frames; the other 7 run without it.
    HeadlessRunner::Result r = Run("frames 3\n", 10);
    EXPECT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(r.frames, 10);
}

TEST_F(ScriptRun, ScriptCutShortByTheFrameLimitFails) {
    // One second needs 60 frames, so the limit of 30 falls inside the wait, and the message names
    // that line rather than the check after it.
    HeadlessRunner::Result r = Run("wait 1\nexpect-scene Menu\n", 30);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.message,
              "script play.txt:1: wait 1\n"
              "expected the script to run to its end, found the frame limit reached after 30 frames");
}

TEST_F(ScriptRun, GameQuittingMidScriptFails) {
    HeadlessRunner::Result r = Run("click Canvas/MainMenu/btnExit\nframes 5\nexpect-scene Menu\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.message,
              "script play.txt:2: frames 5\n"
              "expected the script to run to its end, found the game quit after 1 frame");
}

// The window steps real frame times: a script's seconds are stepped time, whatever the
// frame rate, while "frames N" and presses still count frames.
struct RealTimeCase {
    const char* name;
    double step;  // seconds per frame
    std::string script;
    int frames;      // stepped before the runner finished
    int heldFrames;  // of "Fire"
};

class ScriptRealTime : public ScriptRun, public testing::WithParamInterface<RealTimeCase> {};

TEST_P(ScriptRealTime, TimesAreSteppedSeconds) {
    const RealTimeCase& c = GetParam();
    Script script;
    std::string error;
    ASSERT_TRUE(Script::Parse(c.script, "play.txt", script, error)) << error;
    ScriptRunner runner(std::move(script), engine, ScriptRunner::Clock::RealTime);
    int frames = 0;
    // BeforeFrame applies the script's input for the coming frame, and Stepped afterwards reports
    // how long that frame was. The cap, far above the longest case of 144 frames, keeps a script
    // that never finishes from hanging the test.
    while (runner.BeforeFrame() == ScriptRunner::Status::Running && frames < 10000) {
        engine.Step(static_cast<float>(c.step));
        Input::EndFrame();
        runner.Stepped(c.step);
        ++frames;
    }
    // Asks once more after the loop, so a finished runner must go on answering Finished; a loop
    // stopped by the cap fails here.
    EXPECT_EQ(runner.BeforeFrame(), ScriptRunner::Status::Finished) << runner.failure();
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(Probe().heldFrames, c.heldFrames);
}

// A wait ends on the first frame that reaches its time: at 0.3 s a frame, three make 0.9 s, so a
// fourth is needed. A hold adds one frame for the release, 15 + 1 = 16 at 30 per second and 72 + 1
// = 73 at 144. Rounding in the sum of 144 steps must not cost a 145th frame.
INSTANTIATE_TEST_SUITE_P(
    FrameRates, ScriptRealTime,
    testing::Values(RealTimeCase{"Wait60", 1.0 / 60, "wait 1\n", 60, 0},
                    RealTimeCase{"Wait144", 1.0 / 144, "wait 1\n", 144, 0},
                    RealTimeCase{"Wait30", 1.0 / 30, "wait 1\n", 30, 0},
                    RealTimeCase{"WaitSlowFrames", 0.3, "wait 1\n", 4, 0},
                    RealTimeCase{"Hold30", 1.0 / 30, "hold Fire 0.5\n", 16, 15},
                    RealTimeCase{"Hold144", 1.0 / 144, "hold Fire 0.5\n", 73, 72},
                    RealTimeCase{"FramesAndPressCountFrames", 1.0 / 30, "frames 5\npress Fire\n", 7, 1},
                    RealTimeCase{"WaitZero", 1.0 / 30, "wait 0\nexpect-scene Menu\n", 0, 0}),
    [](const testing::TestParamInfo<RealTimeCase>& info) { return std::string(info.param.name); });

TEST_F(ScriptRun, HeadlessTimesStayFixedFrames) {
    Script script;
    std::string error;
    ASSERT_TRUE(Script::Parse("wait 0.5\n", "play.txt", script, error)) << error;
    // A wait is a single step that carries both measures: 30 frames for the fixed clock and 0.5 s
    // for the real-time one.
    ASSERT_EQ(script.steps().size(), 1u);
    EXPECT_EQ(script.steps()[0].frames, 30);
    EXPECT_DOUBLE_EQ(script.steps()[0].seconds, 0.5);
}

}  // namespace
