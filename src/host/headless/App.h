#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/headless/LaunchOptions.h"
#include "host/headless/Script.h"
#include "platform/content/ContentFolder.h"
#include "platform/prefs/DataFolderLock.h"
#include "platform/prefs/PreferenceStore.h"

class Engine;

// Boots the game for either client: parses the script, opens and validates the content
// folder, installs settings.json, seeds the random source, opens the saved preferences
// (made durable at every end of frame and at exit) and creates the engine with the boot
// scene requested. Errors are printed to stderr and returned as exit codes.
class App {
public:
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Open then StartBootScene. Returns 0, or the exit code to end with.
    int Boot(const LaunchOptions& options);
    // Everything up to a running engine with no scene yet (tests register scenes here).
    int Open(const LaunchOptions& options);
    // Requests settings "bootScene"; it is loaded at the end of the first frame.
    int StartBootScene();
    // Runs the headless loop with the options' frame limit and script; prints a script
    // failure. Returns the exit code.
    int RunHeadless(const LaunchOptions& options);
    // Runs the headless loop with the autoplay bot; prints its lines and summary.
    int RunAutoplay(const LaunchOptions& options);
    // The random seed of the run (--seed, else from the clock).
    uint32_t seed() const { return seed_; }
    // Saves preferences now (also done at every end of frame and on destruction).
    void Flush();
    // True while the saved preferences cannot be written (the last save failed).
    bool SavingFails() const { return store_ && store_->Failing(); }
    // Runs `body` (boot and play). A JSON library exception that escapes a reader (a bug)
    // ends it with one line naming what was being read, and nothing more is saved: memory
    // may hold half-read data. Returns body's code, or kExitInternalError.
    int Guarded(const std::function<int()>& body);

    Engine& engine() { return *engine_; }
    // The script of --script, parsed at Open; null when none was given.
    const Script* script() const { return script_ ? &*script_ : nullptr; }

    // --check-content [DIR]: validates every content file. Returns 0, or 3 with every error printed.
    static int CheckContent(const LaunchOptions& options);
    // --content DIR, else ./content when it exists, else content/ beside the binary or
    // ../share/sniper from it (an installed game), else the source tree's content folder.
    static std::filesystem::path ContentDir(const LaunchOptions& options);

private:
    // Opens `dir` and returns every error of settings.json and, with `checkAll`, of every file.
    static std::vector<std::string> Validate(ContentFolder& content, const std::filesystem::path& dir,
                                             nlohmann::json& settings, bool checkAll);
    static std::filesystem::path DataDir(const LaunchOptions& options);
    static int CheckContentDirExists(const LaunchOptions& options, const std::filesystem::path& dir);
    // Locks the data folder, then opens the store; kExitDataFolderBusy when another copy holds it.
    int OpenPreferences(const LaunchOptions& options);
    void LogPreferenceWarnings();
    // The end-of-frame save. While the disk fails it is tried once per retry gap, not at
    // every frame: an unthrottled game would otherwise create and remove a temp file
    // thousands of times a second on a full disk.
    void FlushAtFrameEnd();
    static int EscapedJsonError(const std::string& reading, const std::exception& e);

    std::string reading_;  // what the app is reading now, for the message of Guarded

    ContentFolder content_;
    DataFolderLock dataLock_;  // held while the store may write
    std::optional<PreferenceStore> store_;
    std::optional<Script> script_;
    uint32_t seed_ = 0;
    std::chrono::steady_clock::time_point nextRetry_{};
    std::unique_ptr<Engine> engine_;  // last: it refers to the content and the store
};
