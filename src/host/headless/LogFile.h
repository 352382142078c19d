#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

// Where the game's log lines go in a real run: every line to `sniper.log` in the data
// folder (the log of the last runs kept as sniper.1.log .. sniper.4.log, newest first), and
// to the console either all of them or, in quiet mode, only the warnings, one line each.
// Detail lines (whole save texts) reach the console only when asked for.
// Lines logged before the data folder is known wait in memory for the file.
class LogFile {
public:
    static constexpr int kRunsKept = 5;
    static constexpr size_t kMaxWaiting = 2000;  // lines held before the file opens
    // A run's log stops growing here (a soak runs for hours), with a line that says so.
    static constexpr size_t kMaxBytes = 32u << 20;

    // Installs itself as the log's sinks (the previous ones come back with its end); `quiet` keeps plain
    // lines off the console, `detailOnConsole` lets detail lines onto it.
    LogFile(bool quiet, bool detailOnConsole);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void SetQuiet(bool quiet) { quiet_ = quiet; }
    // Rotates the folder's logs and opens a fresh one; the waiting lines go in first.
    // Returns false (with a warning on the console) when the file cannot be made: the
    // game then runs with the console alone.
    bool Open(const std::filesystem::path& dataDir);
    // The open file's descriptor, or -1: the crash report writes to it.
    int fd() const { return fd_; }
    static std::filesystem::path PathIn(const std::filesystem::path& dataDir);

private:
    void Write(bool warning, const std::string& line);
    void WriteDetail(const std::string& line);
    void Put(bool warning, const std::string& line, bool onConsole);
    void Append(const std::string& text);
    void WriteAll(const std::string& text) const;
    static void Rotate(const std::filesystem::path& dir);

    bool quiet_;
    bool detailOnConsole_;
    Log::Sink previous_;  // given back when this one goes
    Log::Sink previousDetail_;
    int fd_ = -1;
    bool tried_ = false;  // Open ran: lines no longer wait for it
    size_t written_ = 0;
    std::vector<std::string> waiting_;
};
