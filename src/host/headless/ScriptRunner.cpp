/*
 * Plays a parsed script one frame at a time against the running engine. BeforeFrame executes steps
 * in a loop until one asks for frames, the script ends or a step fails, so input and checks
 * between two waits all happen before the same frame. A Frames step sets one of two counters:
 * framesLeft_, which BeforeFrame counts down itself, or secondsLeft_, which the host lowers by
 * calling Stepped after each frame. A failure is stored in failure_ and ends the run for good.
 */
#include "host/headless/ScriptRunner.h"

#include <charconv>

#include "host/headless/Widgets.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"

namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Accepts a whole int32 and nothing after it. `12abc` still writes 12 to `out` while returning
// false, so `out` counts only on true.
bool ParseInt32(const std::string& text, int32_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

namespace {
// Frame times do not add up to a script's decimal seconds exactly: 60 steps of 1/60 s
// end a one-second wait rather than running a 61st frame.
constexpr double kTimeSlack = 1e-6;
}  // namespace

ScriptRunner::ScriptRunner(Script script, Engine& engine, Clock clock)
    : script_(std::move(script)), engine_(engine), clock_(clock) {}

ScriptRunner::Status ScriptRunner::BeforeFrame() {
    // Keeps a failed run failed: later calls neither skip past the bad step nor replace its
    // message.
    if (!failure_.empty()) return Status::Failed;
    while (true) {
        if (framesLeft_ > 0) {
            // The frame is counted before it runs, so the host has to step one each time it gets
            // Running. For `press`, the first call sets the button and returns Running, the second
            // releases it and returns Running, and the third goes on to the next command.
            --framesLeft_;
            return Status::Running;
        }
        // Nothing is subtracted here; without the host's Stepped calls a timed wait would not end.
        if (secondsLeft_ > kTimeSlack) return Status::Running;
        if (quit_ || next_ == script_.steps().size()) return Status::Finished;
        // Advancing before Execute makes next_ - 1 the step in progress, which Position relies on.
        // A `wait 0` leaves both counters at zero, so the loop moves straight on to the next step.
        const Script::Step& step = script_.steps()[next_++];
        if (!Execute(step)) return Status::Failed;
    }
}

std::string ScriptRunner::Position() const {
    const auto& steps = script_.steps();
    // While a wait is running its own step is reported, otherwise the one due next. A positive
    // counter means a step has been taken, so next_ - 1 does not go below zero.
    size_t at = framesLeft_ > 0 || secondsLeft_ > kTimeSlack ? next_ - 1 : next_;
    if (quit_ || at >= steps.size()) return "";
    return script_.Where(steps[at].line);
}

bool ScriptRunner::Execute(const Script::Step& step) {
    using Op = Script::Op;
    switch (step.op) {
        case Op::SetButton:
            Input::SetButton(step.name, step.down);
            return true;
        case Op::SetAxis:
            Input::SetAxis(step.name, step.axis);
            return true;
        case Op::Frames:
            // Real time applies to steps with seconds above 0; `frames N`, `press` and `hold NAME
            // 0` count frames on either clock. The value is assigned, not added, so time overshot
            // by the last wait is not carried into this one.
            if (clock_ == Clock::RealTime && step.seconds > 0)
                secondsLeft_ = step.seconds;
            else
                framesLeft_ = step.frames;
            return true;
        case Op::Click:
            return Click(step);
        case Op::ExpectScene:
            if (engine_.ActiveSceneName() == step.name) return true;
            return Fail(step, "scene " + step.name, "scene " + engine_.ActiveSceneName());
        case Op::ExpectText:
            return ExpectText(step);
        case Op::ExpectActive:
            return ExpectActive(step);
        case Op::ExpectPref:
            return ExpectPref(step);
        case Op::Quit:
            // BeforeFrame sees the flag on its next pass and returns Finished in the same call,
            // leaving later steps unrun.
            quit_ = true;
            Services::Quit();
            return true;
        case Op::PadButton:
        case Op::PadAxis:
            return Pad(step);
    }
    return true;
}

// Returns false so that callers can record the failure and leave in one expression, as in
// `found.empty() || Fail(...)`.
bool ScriptRunner::Fail(const Script::Step& step, const std::string& expected, const std::string& found) {
    failure_ = script_.Where(step.line) + "\nexpected " + expected + ", found " + found;
    return false;
}

bool ScriptRunner::Pad(const Script::Step& step) {
    // An unset handler tests false, so a pad step without a controller fails the script instead of
    // being skipped.
    if (!pad_) return Fail(step, "a game controller", "a run without a window, which has none");
    const std::string error = pad_(step);
    return error.empty() || Fail(step, "a game controller", error);
}

bool ScriptRunner::Click(const Script::Step& step) {
    const std::string expected = "an interactable button at " + step.name;
    const std::string found = Widgets::Click(engine_, step.name);
    return found.empty() || Fail(step, expected, found);
}

bool ScriptRunner::ExpectText(const Script::Step& step) {
    const std::string expected = "text " + Quoted(step.value) + " at " + step.name;
    GameObject* go = GameObject::Find(step.name);
    if (!go) return Fail(step, expected, Widgets::Missing(engine_, step.name));
    auto* text = go->GetComponent<Text>();
    if (!text) return Fail(step, expected, "an object without a Text");
    if (text->text == step.value) return true;
    // The object and its Text were found, so the message compares just the two texts; the quotes
    // keep an empty one visible.
    return Fail(step, "text " + Quoted(step.value), Quoted(text->text));
}

bool ScriptRunner::ExpectActive(const Script::Step& step) {
    if (GameObject::Find(step.name)) return true;
    return Fail(step, "an active object at " + step.name, Widgets::Missing(engine_, step.name));
}

bool ScriptRunner::ExpectPref(const Script::Step& step) {
    const PreferenceStore& store = Preferences::Store();
    const std::string expectation = "pref " + step.name + " = ";
    std::string found = store.GetString(step.name);
    int32_t wanted = 0;
    // The store keeps ints and strings apart and reads 0 for an absent int: an integer
    // VALUE is compared as an int unless the key only holds a string.
    bool asInt = ParseInt32(step.value, wanted) && !(store.GetInt(step.name) == 0 && !found.empty());
    // With no such key, VALUE 0 passes: the int reads 0 and the string is empty. A key holding the
    // string `7` reads 0 as an int but has text, so `7` is compared as a string. A number outside
    // int32 is compared as a string too.
    if (asInt) {
        int32_t got = store.GetInt(step.name);
        if (got == wanted) return true;
        return Fail(step, expectation + step.value, std::to_string(got));
    }
    if (found == step.value) return true;
    return Fail(step, expectation + Quoted(step.value), Quoted(found));
}
