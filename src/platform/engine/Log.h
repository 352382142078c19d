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
    // Long records kept for whoever reads the log file afterwards (the whole save text on
    // every save): a plain line for the sink, but one a host may keep off the console.
    static void Detail(const std::string& line);
    // Installs a sink; an empty function restores the default. Returns the previous one.
    static Sink SetSink(Sink sink);
    // Where Detail lines go instead of the sink, when set (empty: to the sink). Returns the
    // previous one.
    static Sink SetDetailSink(Sink sink);
};
