#include "host/headless/CrashLog.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace {
std::atomic<int> gLogFd{-1};
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kMaxFrames = 64;

// Only async-signal-safe calls from here on: write, backtrace (warmed up at install),
// backtrace_symbols_fd, and sigdescr_np, which reads a fixed table.
void WriteText(int fd, const char* text) {
    if (fd < 0) return;
    for (size_t left = std::strlen(text); left > 0;) {
        const ssize_t n = write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

void OnFatal(int signal) {
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    const char* name = sigdescr_np(signal);
    for (int fd : {STDERR_FILENO, gLogFd.load()}) {
        if (fd < 0) continue;
        WriteText(fd, "sniper: fatal signal: ");
        WriteText(fd, name ? name : "unknown");
        WriteText(fd, "; backtrace:\n");
        backtrace_symbols_fd(frames, count, fd);
    }
    std::signal(signal, SIG_DFL);
    raise(signal);
}
}  // namespace

void CrashLog::Install(int logFd) {
    SetLogFd(logFd);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return;  // the sanitizers' own reports say more
#endif
    // The first backtrace loads the unwinder; a crash is no time to load a library.
    void* warmUp[1];
    backtrace(warmUp, 1);
    struct sigaction action {};
    action.sa_handler = OnFatal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int s : kSignals) sigaction(s, &action, nullptr);
}

void CrashLog::SetLogFd(int logFd) { gLogFd.store(logFd); }
