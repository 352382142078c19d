/*
 * Steps the engine in a loop, letting an optional script and an optional bot act before each frame
 * and timing the step if asked. Failure, quit, limit and completion all end in one Result, whose
 * frame count covers only frames that were stepped.
 */
#include "host/headless/HeadlessRunner.h"

#include <chrono>

#include "host/headless/AutoplayBot.h"
#include "host/headless/ExitCodes.h"
#include "host/headless/FrameStats.h"
#include "host/headless/ScriptRunner.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

HeadlessRunner::Result HeadlessRunner::Run(Engine& engine, std::optional<int64_t> frameLimit,
                                           ScriptRunner* script, AutoplayBot* bot, FrameStats* stats) {
    using Wall = std::chrono::steady_clock;
    Result result;
    // The limit is tested before stepping, so a limit of 0 runs no frame, and a quit raised during
    // a step ends the loop before the script is asked again.
    while (!engine.QuitRequested() && !(frameLimit && result.frames >= *frameLimit)) {
        if (script) {
            ScriptRunner::Status status = script->BeforeFrame();
            if (status == ScriptRunner::Status::Failed) {
                result.exitCode = kExitScriptFailed;
                result.message = script->failure();
                return result;
            }
            // With a limit of 100 and a script that finishes at frame 40 without commanding quit,
            // the remaining 60 frames still run.
            if (status == ScriptRunner::Status::Finished && (script->QuitCommanded() || !frameLimit)) break;
        }
        if (bot && bot->BeforeFrame() != AutoplayBot::Status::Running) break;
        const Wall::time_point start = stats ? Wall::now() : Wall::time_point{};
        engine.Step(Time::kFixedStep);
        // Closes the input frame after the step has read it, before the script and bot prepare the
        // next one.
        Input::EndFrame();
        ++result.frames;
        if (stats)
            stats->Add(std::chrono::duration<double, std::milli>(Wall::now() - start).count(),
                       engine.ActiveSceneName());
    }
    // A script whose commands did not all run has checked less than it claims: fail.
    if (std::string at = script ? script->Position() : ""; !at.empty()) {
        result.exitCode = kExitScriptFailed;
        std::string why = engine.QuitRequested() ? "the game quit" : "the frame limit reached";
        result.message = at + "\nexpected the script to run to its end, found " + why + " after " +
                         std::to_string(result.frames) + (result.frames == 1 ? " frame" : " frames");
    }
    return result;
}
