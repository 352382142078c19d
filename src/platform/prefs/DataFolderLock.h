#pragma once
#include <filesystem>
#include <string>

// Holds <dir>/prefs.lock locked (flock, exclusive) for as long as it lives, so that a
// second copy of the game on the same data folder is refused instead of writing its own
// progress over the first one's. The lock goes with the process: a crash or a kill frees
// it, and the file left behind means nothing.
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    struct Result {
        enum Kind {
            Locked,
            Busy,         // another running game holds it
            Unavailable,  // the lock file cannot be made (the folder is unwritable): play on unlocked
        } kind = Locked;
        std::string problem;  // for busy and unavailable: what happened, to show
    };
    // Creates `dir` when missing and takes the lock without waiting.
    Result Acquire(const std::filesystem::path& dir);

    bool Held() const { return fd >= 0; }

    static constexpr const char* kFileName = "prefs.lock";

private:
    void Release();

    int fd = -1;
};
