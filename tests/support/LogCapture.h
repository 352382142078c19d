/*
 * Swaps in a log sink that files each line as a warning or a plain line and also in one combined
 * list, then puts the former sink back on destruction, so nested captures must end in reverse
 * order.
 */
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

// Captures every log line while alive, so tests can check what the game said.
class LogCapture {
public:
    LogCapture() {
        previous_ = Log::SetSink([this](bool warning, const std::string& line) {
            (warning ? warnings : lines).push_back(line);
            all.push_back(line);
        });
    }
    ~LogCapture() { Log::SetSink(std::move(previous_)); }
    // The sink holds `this`, so a copy would not receive lines and would restore the sink a second
    // time.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(const std::string& text) const {
        return std::any_of(all.begin(), all.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    // `all` keeps both kinds in the order they were logged.
    std::vector<std::string> lines, warnings, all;

private:
    Log::Sink previous_;
};
