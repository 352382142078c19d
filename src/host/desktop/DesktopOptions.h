#pragma once
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/prefs/PreferenceStore.h"

// The player's desktop options: how the mouse turns the view, the scope button, key
// bindings, volumes, the window, the sun's shadows and how the combat read-outs look. Kept in options.json in
// the user's configuration folder (DefaultDir) through the same durable store as prefs.json (temporary file,
// fsync, rename; a broken file is moved aside), apart from the game's saved keys. A value the file holds that
// is out of range or not understood is reported and reads as its default.
class DesktopOptions {
public:
    static constexpr const char* kFileName = "options.json";

    struct Values {
        float lookSensitivity = 1;    // times the default turn per mouse count, 0.1..10
        float scopedSensitivity = 1;  // through the scope, on top of the zoom scaling, 0.1..10
        bool invertY = false;
        float fieldOfView = 60;      // degrees, the view's height unscoped, 50..90
        bool holdToScope = false;    // the scope is up while its button is held
        float masterVolume = 1;      // 0..1, over music and effects
        float musicVolume = 1;       // 0..1, under the saved music switch
        float effectsVolume = 1;     // 0..1, under the saved sound switch
        bool muteUnfocused = false;  // silent while another window has the focus
        int frameCap = 0;            // frames a second at most, 0 for no cap
        float padSensitivity = 1;    // the right stick's turn, times the default, 0.1..10
        bool padInvertY = false;
        float padDeadZone = 0.2f;  // share of a stick's travel that does nothing, 0..0.5
        bool fullscreen = false;
        int width = 1280, height = 720;  // the window's size when not full screen
        bool vsync = true;
        float brightness = 1;     // times the lighting of the world, 0.5..1.5
        int shadows = 2;          // the sun's shadows: 0 off, 1 low, 2 high (ShadowQuality's order)
        int renderScale = 100;    // per cent of the window the world is drawn at (LaunchOptions' range)
        int drawDistance = 400;   // metres the world is seen to (LaunchOptions' range)
        int crosshair = 0;        // 0 cross, 1 dot, 2 circle (CombatHud::CrosshairStyle's order)
        bool safeColors = false;  // hit marker and damage edges without red
        int uiScale = 100;        // percent of the UI's fitting size, 75..150 (RectLayout::uiScale)
        // Buttons the player rebound: a virtual button name to input names, as in
        // settings.json "keyBindings".
        nlohmann::json keys = nlohmann::json::object();
        // Actions the player gave another controller button: a virtual button name to one
        // input name, as PadBindings reads them.
        nlohmann::json padButtons = nlohmann::json::object();

        bool operator==(const Values&) const = default;
    };

    static constexpr float kMinSensitivity = 0.1f, kMaxSensitivity = 10;
    static constexpr int kMinSize = 320, kMaxSize = 16384;
    static constexpr int kMinFrameCap = 30, kMaxFrameCap = 500;
    static constexpr float kMaxDeadZone = 0.5f;
    static constexpr float kMinFieldOfView = 50, kMaxFieldOfView = 90;
    static constexpr float kMinBrightness = 0.5f, kMaxBrightness = 1.5f;
    static constexpr int kMinUiScale = 75, kMaxUiScale = 150;
    // The names the file keeps the choices by, in the order of their numbers.
    static constexpr const char* kShadowNames[] = {"off", "low", "high"};
    static constexpr const char* kCrosshairNames[] = {"cross", "dot", "circle"};

    // Memory only: nothing is read or written.
    DesktopOptions() = default;
    // Reads <dir>/options.json (a missing file is all defaults). One that an older version
    // left in `formerDir` (the data folder) is moved to `dir` first, when `dir` has none.
    static DesktopOptions Open(const std::filesystem::path& dir, const std::filesystem::path& formerDir = {});
    // $XDG_CONFIG_HOME/sniper when set and absolute, else <home>/.config/sniper; empty when
    // the user has no home.
    static std::filesystem::path DefaultDir();

    const Values& values() const { return values_; }
    // Takes new values; Flush writes them.
    void Set(const Values& values);
    // Writes when changed; false (with a warning) when the disk refused.
    bool Flush();
    // Problems met since the last call, one line each, for the log.
    std::vector<std::string> TakeWarnings();

private:
    explicit DesktopOptions(PreferenceStore store);
    void Read();
    float Number(const char* key, float min, float max, float fallback);
    bool Switch(const char* key, const char* on, const char* off, bool fallback);
    // The index of the name `key` holds among `names`.
    int Choice(const char* key, std::initializer_list<const char*> names, int fallback);
    void Resolution();
    void FrameCap();
    void Keys();
    void PadButtons();
    void Warn(const std::string& key, const std::string& value, const std::string& expected);

    PreferenceStore store_;
    Values values_;
    std::vector<std::string> warnings_;
};
