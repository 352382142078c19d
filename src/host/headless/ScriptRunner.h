#pragma once
#include <functional>
#include <string>

#include "host/headless/Script.h"

class Engine;

// Plays a Script against the running game. The host calls BeforeFrame() before every
// frame: it runs the commands that are due (input, clicks, checks) and says whether to
// step a frame. Waits, presses and holds advance frames; checks take none. With fixed
// steps a time in the script is a count of 1/60 s frames; with real frame times (the
// window) it lasts until the frames stepped add up to it, so a script plays the same at
// any frame rate. "frames N" and presses count frames either way.
class ScriptRunner {
public:
    enum class Clock { FixedSteps, RealTime };
    enum class Status {
        Running,   // step a frame, then call again
        Finished,  // every command ran (QuitCommanded() tells whether the last was quit)
        Failed,    // a check or click failed: see failure()
    };

    ScriptRunner(Script script, Engine& engine, Clock clock = Clock::FixedSteps);

    Status BeforeFrame();
    // After each frame of a RealTime run: the seconds that frame stepped.
    void Stepped(double seconds) { secondsLeft_ -= seconds; }

    // The window's virtual game controller, which plays the pad and pad-axis steps; it
    // returns what went wrong, or "". Without one those steps fail.
    using PadHandler = std::function<std::string(const Script::Step&)>;
    void SetPad(PadHandler pad) { pad_ = std::move(pad); }

    bool QuitCommanded() const { return quit_; }
    // "script FILE:LINE: <the line>\nexpected ..., found ..." after a failure.
    const std::string& failure() const { return failure_; }
    // The command the script is at ("script FILE:LINE: <the line>"); empty when done.
    std::string Position() const;

private:
    // Runs one step; false (with failure_ set) when it failed.
    bool Execute(const Script::Step& step);
    bool Fail(const Script::Step& step, const std::string& expected, const std::string& found);
    bool Click(const Script::Step& step);
    bool ExpectText(const Script::Step& step);
    bool ExpectActive(const Script::Step& step);
    bool ExpectPref(const Script::Step& step);
    bool Pad(const Script::Step& step);

    Script script_;
    Engine& engine_;
    size_t next_ = 0;  // next step to run
    Clock clock_;
    int64_t framesLeft_ = 0;  // of the running Frames step (next_ - 1)
    double secondsLeft_ = 0;  // of the running timed step in a RealTime run
    bool quit_ = false;
    PadHandler pad_;
    std::string failure_;
};
