#pragma once
#include <functional>
#include <string>

// The one log sink. Plain lines go to stdout and warnings to stderr unless a test or
// the host installs its own sink (which then sees every line, in order).
class Log {
public:
    using Sink = std::function<void(bool warning, const std::string& line)>;

    static void Info(const std::string& line);
    static void Warning(const std::string& line);
    // Installs a sink; an empty function restores the default. Returns the previous one.
    static Sink SetSink(Sink sink);
};
