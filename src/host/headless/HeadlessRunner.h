#pragma once
#include <cstdint>
#include <optional>
#include <string>

class AutoplayBot;
class Engine;
class FrameStats;
class ScriptRunner;

// The headless frame loop: a fixed 1/60 s frame step, as fast as the machine allows.
// It stops after the frame limit, when the game asks to quit, or when the script ends
// (a script that ends without quit keeps the game running up to the frame limit, if any),
// or when the autoplay bot is done.
class HeadlessRunner {
public:
    struct Result {
        int exitCode = 0;     // 0, or 1 when the script failed or was cut short
        std::string message;  // why the script failed
        int64_t frames = 0;   // frames stepped
    };

    // `stats`, when given, gets every frame's wall-clock time.
    static Result Run(Engine& engine, std::optional<int64_t> frameLimit, ScriptRunner* script,
                      AutoplayBot* bot = nullptr, FrameStats* stats = nullptr);
};
