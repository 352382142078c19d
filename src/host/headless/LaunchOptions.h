#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// What the command line asked for. Desktop-only settings are carried for the desktop
// client and ignored by headless runs.
struct LaunchOptions {
    bool headless = false;
    std::optional<int64_t> frames;  // stop after this many frames
    std::optional<double> seconds;  // stop after this much stepped time (headless: seconds x 60 frames)
    std::optional<std::filesystem::path> dataDir;
    std::optional<uint32_t> seed;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> content;

    bool checkContent = false;   // --check-content [DIR]: DIR lands in `content`
    bool traceRoutines = false;  // log every timed routine's start and stop
    bool traceAi = false;        // log every change of a character's state

    // The autoplay bot: plays the campaign, then the wave levels, through the widgets and
    // the input layer.
    bool autoplay = false;
    std::optional<int> missions;  // stop after this many missions ended (won, or lost for good)
    int autoplayTries = 5;        // tries of one mission before it counts as failed
    float autoplaySkill = 1;      // 0 idle player .. 1 quick and exact
    double autoplayLate = 0;      // seconds after a mission's first wave before the bot acts
    bool autoplayLevels = false;  // the stand-alone wave levels only, not the campaign
    bool autoplayNoShop = false;  // never buy: every mission with the starting rifle
    std::optional<std::filesystem::path> autoplayReport;  // JSON of every try

    // Desktop client.
    bool windowed = false;
    bool fullscreen = false;
    std::optional<int> width;   // pixels
    std::optional<int> height;  // pixels
    std::optional<bool> vsync;
    std::optional<std::string> shadows;  // "off", "low" or "high" (the default)
    // Per cent of the window's width and height the world is drawn at, then scaled up.
    static constexpr int kMinRenderScale = 50, kMaxRenderScale = 100;
    std::optional<int> renderScale;
    // Metres the world is seen to (far plane, fog, characters and props).
    static constexpr int kMinDrawDistance = 150, kMaxDrawDistance = 1000;
    std::optional<int> drawDistance;
    std::optional<int> uiScale;                       // percent, 75..150 (the default 100)
    std::optional<std::filesystem::path> screenshot;  // a .png file
    std::optional<double> at;                         // seconds of game time before the screenshot
    bool stats = false;
    bool logConsole = false;  // every log line on the console too, not only in the log file

    // Whether the run was asked to work without a window if there is no display (a run
    // for tests and tools); a plain start that finds none is an error instead.
    bool HeadlessAskedFor() const { return headless || frames || seconds || script || autoplay; }
    // Frames a fixed-step run is limited to, when --frames or --seconds was given.
    std::optional<int64_t> FrameLimit() const;
    // For runs with real frame times (the window): true once --frames frames ran, or the
    // frames' steps add up to --seconds.
    bool LimitReached(int64_t framesRun, double secondsStepped) const;
};
