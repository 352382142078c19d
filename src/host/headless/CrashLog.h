#pragma once

// On a fatal signal (a crash, an abort) writes one line naming the signal and the
// backtrace to stderr and to the log file, then lets the signal end the process as it
// would have (so a core dump and the exit status stay the same).
class CrashLog {
public:
    // `logFd` is where the log goes, -1 for none yet; SetLogFd changes it later.
    static void Install(int logFd);
    static void SetLogFd(int logFd);
};
