/*
 * Takes over the log's sinks for its lifetime and sends each line to the console, the file or
 * both. Plain and detail lines meet in Put, which stamps them and either appends them to the open
 * file or queues them until Open has run. Append enforces the size cap and WriteAll does the raw
 * writing.
 */
#include "host/headless/LogFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace {
std::string Stamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder is the part within the second: 5123 ms since the epoch gives 123, printed as
    // ".123".
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(text + n, sizeof text - n, ".%03d", static_cast<int>(millis));
    return text;
}

// A console line is one line, whatever the text holds.
std::string OneLine(std::string line) {
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    return line;
}

fs::path Numbered(const fs::path& dir, int n) {
    return dir / (n == 0 ? std::string("sniper.log") : "sniper." + std::to_string(n) + ".log");
}
}  // namespace

// The flags are set before the sinks are installed, because a line may arrive as soon as they are.
// The lambdas hold this object's address.
LogFile::LogFile(bool quiet, bool detailOnConsole)
    : quiet_(quiet),
      detailOnConsole_(detailOnConsole),
      previous_(Log::SetSink([this](bool warning, const std::string& line) { Write(warning, line); })),
      previousDetail_(Log::SetDetailSink([this](bool, const std::string& line) { WriteDetail(line); })) {}

LogFile::~LogFile() {
    // Sinks go back before the descriptor closes, so no later line is routed here.
    Log::SetDetailSink(std::move(previousDetail_));
    Log::SetSink(std::move(previous_));
    if (fd_ >= 0) close(fd_);
}

fs::path LogFile::PathIn(const fs::path& dataDir) { return Numbered(dataDir, 0); }

void LogFile::Rotate(const fs::path& dir) {
    std::error_code ec;
    fs::remove(Numbered(dir, kRunsKept - 1), ec);
    // Goes from the oldest down so each rename finds its target name free: 3 to 4, 2 to 3, 1 to 2,
    // then sniper.log to 1. Missing files only set the ignored error code.
    for (int n = kRunsKept - 2; n >= 0; --n) fs::rename(Numbered(dir, n), Numbered(dir, n + 1), ec);
}

bool LogFile::Open(const fs::path& dataDir) {
    // Must come before the open, whose O_TRUNC would empty the last run's log.
    Rotate(dataDir);
    // Never through a link someone left in the folder.
    fd_ = open(PathIn(dataDir).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        std::fprintf(stderr, "warning: no log file: cannot create %s\n", PathIn(dataDir).c_str());
        waiting_.clear();
        // Stops Put from queueing lines for a file that will not come.
        tried_ = true;
        return false;
    }
    tried_ = true;
    for (const std::string& text : waiting_) Append(text);
    waiting_.clear();
    waiting_.shrink_to_fit();
    return true;
}

void LogFile::Write(bool warning, const std::string& line) { Put(warning, line, warning || !quiet_); }

void LogFile::WriteDetail(const std::string& line) { Put(false, line, detailOnConsole_); }

void LogFile::Put(bool warning, const std::string& line, bool onConsole) {
    if (onConsole) {
        std::FILE* out = warning ? stderr : stdout;
        // Only the console copy is flattened; the file keeps the line breaks.
        const std::string text = quiet_ ? OneLine(line) : line;
        std::fprintf(out, "%s%s\n", warning ? "warning: " : "", text.c_str());
        std::fflush(out);
    }
    // Stamped here, so a queued line keeps the time it was logged.
    std::string text = Stamp() + (warning ? " warning: " : " ") + line + "\n";
    if (fd_ >= 0)
        Append(text);
    else if (!tried_ && waiting_.size() < kMaxWaiting)
        waiting_.push_back(std::move(text));
}

void LogFile::Append(const std::string& text) {
    if (written_ >= kMaxBytes) return;
    written_ += text.size();
    // The line that reaches the cap is replaced by the notice. Its size is already counted, so the
    // next call returns early and the notice appears once.
    WriteAll(written_ < kMaxBytes ? text : Stamp() + " warning: the log is full; later lines are not kept\n");
}

void LogFile::WriteAll(const std::string& text) const {
    // One write may take only part of the text, so the loop resumes after the bytes done.
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd_, text.data() + done, text.size() - done);
        if (n <= 0) return;  // a full disk loses log lines, never the game
        done += static_cast<size_t>(n);
    }
}
