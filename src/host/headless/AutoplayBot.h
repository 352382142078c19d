#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <tuple>

#include "host/headless/AutoplayReport.h"
#include "host/headless/FrontEndPilot.h"
#include "host/headless/Marksman.h"
#include "host/headless/WaveLevelPilot.h"

class Engine;
class PlayerCharacter;
struct LaunchOptions;

// Plays the campaign from whatever the data folder holds, as a player would: the front
// end's buttons, the briefing's START, the mission through the input layer (Marksman),
// the result windows (Next after a victory, restart after a defeat), the ads' close and
// skip buttons. Once no mission is left to play (or from the start, with levelsOnly) it
// goes on to the stand-alone wave levels through the main menu's WAVE LEVELS, from the
// first one not yet won to the last, with NEXT LEVEL after a win and REPLAY after a
// defeat. It never writes game state. The host calls BeforeFrame() before every frame;
// the run ends when the last wave level is won, after --missions wins (missions and
// levels), or with a failure: a mission or level lost on every try, or no progress for
// kStuckSeconds (a try ended that way is "stalled").
class AutoplayBot {
public:
    struct Settings {
        std::optional<int> missions;  // stop after this many wins
        int tries = 5;
        float skill = 1;
        double lateStart = 0;  // seconds after a mission's first wave before acting
        uint32_t seed = 0;
        bool levelsOnly = false;  // the wave levels only, not the campaign
        bool shop = true;         // false: a player who never buys
    };
    enum class Status { Running, Finished, Failed };

    static constexpr double kStuckSeconds = 60;

    static Settings FromOptions(const LaunchOptions& options, uint32_t seed);

    AutoplayBot(const Settings& settings, Engine& engine);
    ~AutoplayBot();
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    Status BeforeFrame();
    // Ends the run: prints the summary (and `stopReason` when the run was cut short while
    // still going), writes the report file. Returns the exit code: 0 when finished.
    int Finish(const std::optional<std::filesystem::path>& reportFile, const std::string& stopReason);

    const std::string& failure() const { return failure_; }
    const AutoplayReport& report() const { return report_; }

private:
    using MissionKey = std::tuple<int, int, int>;

    void Think();
    void ThinkMission();
    void ThinkLevel();
    bool CloseAd();
    bool Reading() const;
    // Clicks the button at `path` when it is pressable and the screen has been read.
    bool Press(const std::string& path);
    void BeginTry();
    void BeginLevelTry();
    void StartTry(AutoplayTry t, const MissionKey& key);
    void StartShooting();
    static std::string RifleInHand(const PlayerCharacter& player);
    void PractiseTutorial();
    void EndTry(bool won);
    // Puts the try under way on the report and closes it.
    AutoplayTry RecordTry(bool won);
    void WatchCoins();
    void WatchProgress();
    // The wave the mission or level under way has reached.
    int CurrentWave() const;
    std::string Screen() const;
    // Why the run made no progress for kStuckSeconds.
    std::string Stuck() const;
    void Stop(Status status, const std::string& why);

    Settings settings_;
    Engine& engine_;
    std::mt19937 random_;
    FrontEndPilot frontEnd_;
    WaveLevelPilot levels_;
    bool onLevels_ = false;   // the wave levels are being played
    bool lastLevel_ = false;  // the try under way is on the last wave level
    Marksman marksman_;
    AutoplayReport report_;
    std::chrono::steady_clock::time_point wallStart_;
    Status status_ = Status::Running;
    std::string failure_;

    double nextThink_ = 0;
    double adSeenAt_ = -1;
    std::string screen_;
    double screenSince_ = 0;  // when screen_ came up
    double lastProgress_ = 0;

    // The try under way.
    std::optional<AutoplayTry> try_;
    bool shooting_ = false;     // the marksman has the player
    bool outcomeSeen_ = false;  // the victory or defeat panel came up
    int lastWave_ = -1;
    float closest_ = 0;  // the nearest any enemy has come since the last progress
    Marksman::Tally lastTally_;
    std::map<MissionKey, int> tries_;
    int wins_ = 0;
    bool completed_ = false;
    int lastCoins_ = 0;
    int pendingSpent_ = 0;
    bool headlessAds_;  // the overlay's setting before the bot, put back after it
};
