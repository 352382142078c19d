/*
 * Sends each log line to an installed sink or, when none is set, to the console. Detail lines try
 * their own sink first, then take the common path. Both sinks are function-local statics, created
 * on first use.
 */
#include "platform/engine/Log.h"

#include <cstdio>

namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

Log::Sink& DetailSink() {
    static Log::Sink sink;
    return sink;
}

void Emit(bool warning, const std::string& line) {
    if (auto& sink = CurrentSink()) {
        sink(warning, line);
        return;
    }
    std::FILE* out = warning ? stderr : stdout;
    std::fprintf(out, "%s%s\n", warning ? "warning: " : "", line.c_str());
    std::fflush(out);
}
}  // namespace

void Log::Info(const std::string& line) { Emit(false, line); }
void Log::Warning(const std::string& line) { Emit(true, line); }

void Log::Detail(const std::string& line) {
    if (auto& sink = DetailSink())
        sink(false, line);
    else
        Emit(false, line);
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    // An empty sink tests false in Emit, which then falls back to the console.
    CurrentSink() = std::move(sink);
    return previous;
}

Log::Sink Log::SetDetailSink(Sink sink) {
    Sink previous = std::move(DetailSink());
    DetailSink() = std::move(sink);
    return previous;
}
