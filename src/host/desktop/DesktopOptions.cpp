/*
 * Loads the player's desktop options from a text store into values_, checks each one, and writes
 * changed ones back. Open picks the directory, moves a file left in the former one, builds the
 * object around a PreferenceStore and runs Read, which goes key by key through Number, Switch,
 * Choice and the special parsers. A missing or empty entry silently keeps the default; a bad one
 * keeps it too but adds a line to warnings_, which collects until TakeWarnings. Set is the way
 * back: it updates values_ and store_ together, and Flush passes the store's result on. Key names
 * and value spellings in Set must match those in Read.
 */
#include "host/desktop/DesktopOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "host/headless/LaunchOptions.h"

namespace {
// Kept to thousandths, so what is in memory reads back the same from the file.
float Rounded(float value) { return std::round(value * 1000) / 1000; }

// Stream output drops trailing zeros and keeps six significant digits, so 0.35 becomes "0.35",
// where std::to_string would give "0.350000".
std::string Decimal(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
}  // namespace

// Leaves values_ at its defaults; nothing is read from the store until Open calls Read.
DesktopOptions::DesktopOptions(PreferenceStore store) : store_(std::move(store)) {}

DesktopOptions DesktopOptions::Open(const std::filesystem::path& dir,
                                    const std::filesystem::path& formerDir) {
    std::vector<std::string> moveWarnings;
    std::error_code ec;
    // Comes before the move, because a rename or copy needs the target's directory to exist.
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path target = dir / kFileName, former = formerDir / kFileName;
    // A file already in dir wins: the former one is moved only when the target does not exist, so
    // newer options are not overwritten.
    if (!formerDir.empty() && formerDir != dir && !std::filesystem::exists(target, ec) &&
        std::filesystem::is_regular_file(former, ec)) {
        // A rename across file systems fails: copy, then remove the old one.
        std::filesystem::rename(former, target, ec);
        // copy_file reuses ec, so a successful copy clears the rename's error and the test below
        // sees only what still failed.
        if (ec && std::filesystem::copy_file(former, target, ec)) std::filesystem::remove(former, ec);
        if (ec)
            moveWarnings.push_back(std::string(kFileName) + ": cannot move " + former.string() + " to " +
                                   target.string() + " (" + ec.message() + "); reading it where it is");
    }
    // So far the list can hold only a failed move, so it doubles as the flag for opening the store
    // on formerDir.
    const bool readFormer = !moveWarnings.empty();
    DesktopOptions options(PreferenceStore::Open(readFormer ? formerDir : dir, nullptr, kFileName));
    // Set before Read, which appends to the list; assigning afterwards would drop what Read
    // reported.
    options.warnings_ = std::move(moveWarnings);
    options.Read();
    return options;
}

std::filesystem::path DesktopOptions::DefaultDir() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as it would make the directory depend on where the
    // game was started.
    if (xdg != nullptr && *xdg != '\0' && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "sniper";
    const std::filesystem::path home = PreferenceStore::UserHome();
    // An unknown home gives an empty path rather than a relative ".config/sniper".
    return home.empty() ? home : home / ".config" / "sniper";
}

void DesktopOptions::Warn(const std::string& key, const std::string& value, const std::string& expected) {
    warnings_.push_back(std::string(kFileName) + ": " + key + ": \"" + value + "\" is not " + expected +
                        "; using the default");
}

// Both bounds are inclusive, and a value outside them is refused, not clamped: with 0 to 1, "1.2"
// gives the fallback and a warning.
float DesktopOptions::Number(const char* key, float min, float max, float fallback) {
    const std::string text = store_.GetString(key);
    if (text.empty()) return fallback;
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The parse must use up the whole text, so "0.5x" is refused although from_chars reads 0.5
    // from it. from_chars also accepts "inf" and "nan", hence the isfinite test.
    if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(value) && value >= min &&
        value <= max)
        return value;
    Warn(key, text, "a number from " + Decimal(min) + " to " + Decimal(max));
    return fallback;
}

// The match is exact and case-sensitive: "On" is neither "on" nor "off", so it warns and gives the
// fallback.
bool DesktopOptions::Switch(const char* key, const char* on, const char* off, bool fallback) {
    const std::string text = store_.GetString(key);
    if (text.empty()) return fallback;
    if (text == on) return true;
    if (text == off) return false;
    Warn(key, text, std::string("\"") + on + "\" or \"" + off + "\"");
    return fallback;
}

// Returns the position of the matching name, so the order of names fixes what each stored number
// means.
int DesktopOptions::Choice(const char* key, std::initializer_list<const char*> names, int fallback) {
    const std::string text = store_.GetString(key);
    if (text.empty()) return fallback;
    std::string expected;
    int index = 0;
    for (const char* name : names) {
        if (text == name) return index;
        expected += (index++ == 0 ? "\"" : ", \"") + std::string(name) + "\"";
    }
    Warn(key, text, "one of " + expected);
    return fallback;
}

void DesktopOptions::Resolution() {
    const std::string text = store_.GetString("resolution");
    if (text.empty()) return;
    int w = 0, h = 0;
    const char* begin = text.data();
    const char* last = begin + text.size();
    // For "1280x720" this stops at the 'x' with w = 1280, and the second parse takes 720 from the
    // character after it. The x < last test guards the dereference when the text ends after the
    // first number.
    auto [x, ec1] = std::from_chars(begin, last, w);
    if (ec1 == std::errc() && x < last && *x == 'x') {
        auto [end, ec2] = std::from_chars(x + 1, last, h);
        if (ec2 == std::errc() && end == last && w >= kMinSize && w <= kMaxSize && h >= kMinSize &&
            h <= kMaxSize) {
            // Width and height are set together only once both have passed, so a bad entry never
            // mixes one new side with one default.
            values_.width = w;
            values_.height = h;
            return;
        }
    }
    Warn("resolution", text,
         "WIDTHxHEIGHT with each from " + std::to_string(kMinSize) + " to " + std::to_string(kMaxSize));
}

void DesktopOptions::FrameCap() {
    const std::string text = store_.GetString("frameCap");
    // "off" leaves the default frameCap in place, just as a missing entry does.
    if (text.empty() || text == "off") return;
    int fps = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), fps);
    // Whole numbers only: "60.5" stops at the point and is refused.
    if (ec == std::errc() && end == text.data() + text.size() && fps >= kMinFrameCap && fps <= kMaxFrameCap) {
        values_.frameCap = fps;
        return;
    }
    Warn("frameCap", text,
         "\"off\" or a number from " + std::to_string(kMinFrameCap) + " to " + std::to_string(kMaxFrameCap));
}

void DesktopOptions::Keys() {
    const std::string text = store_.GetString("keys");
    if (text.empty()) return;
    // With exceptions turned off, malformed text yields a discarded value, which fails is_object
    // and ends in the warning, as does valid JSON of another kind such as a list. The names inside
    // the table are not checked here.
    nlohmann::json table = nlohmann::json::parse(text, nullptr, false);
    if (table.is_object()) {
        values_.keys = std::move(table);
        return;
    }
    Warn("keys", text, "a JSON object of button names to lists of keys");
}

void DesktopOptions::PadButtons() {
    const std::string text = store_.GetString("padButtons");
    if (text.empty()) return;
    nlohmann::json table = nlohmann::json::parse(text, nullptr, false);
    if (table.is_object()) {
        values_.padButtons = std::move(table);
        return;
    }
    Warn("padButtons", text, "a JSON object of button names to controller buttons");
}

void DesktopOptions::Read() {
    // Takes over what the store reported while opening, so those messages come before the ones
    // about single values.
    for (const std::string& w : store_.TakeWarnings()) warnings_.push_back(w);
    const Values defaults;
    values_.lookSensitivity =
        Number("lookSensitivity", kMinSensitivity, kMaxSensitivity, defaults.lookSensitivity);
    values_.scopedSensitivity =
        Number("scopedSensitivity", kMinSensitivity, kMaxSensitivity, defaults.scopedSensitivity);
    values_.invertY = Switch("invertY", "on", "off", defaults.invertY);
    values_.fieldOfView = Number("fieldOfView", kMinFieldOfView, kMaxFieldOfView, defaults.fieldOfView);
    values_.holdToScope = Switch("scopeButton", "hold", "toggle", defaults.holdToScope);
    values_.masterVolume = Number("masterVolume", 0, 1, defaults.masterVolume);
    values_.musicVolume = Number("musicVolume", 0, 1, defaults.musicVolume);
    values_.effectsVolume = Number("effectsVolume", 0, 1, defaults.effectsVolume);
    values_.fullscreen = Switch("windowMode", "fullscreen", "windowed", defaults.fullscreen);
    Resolution();
    values_.vsync = Switch("vsync", "on", "off", defaults.vsync);
    values_.brightness = Number("brightness", kMinBrightness, kMaxBrightness, defaults.brightness);
    values_.shadows =
        Choice("shadows", {kShadowNames[0], kShadowNames[1], kShadowNames[2]}, defaults.shadows);
    // Read as a float and then rounded, so a fraction in the file is accepted: "66.6" becomes 67.
    values_.renderScale =
        static_cast<int>(std::lround(Number("renderScale", LaunchOptions::kMinRenderScale,
                                            LaunchOptions::kMaxRenderScale, defaults.renderScale)));
    values_.drawDistance =
        static_cast<int>(std::lround(Number("drawDistance", LaunchOptions::kMinDrawDistance,
                                            LaunchOptions::kMaxDrawDistance, defaults.drawDistance)));
    values_.crosshair =
        Choice("crosshair", {kCrosshairNames[0], kCrosshairNames[1], kCrosshairNames[2]}, defaults.crosshair);
    values_.safeColors = Switch("markerColors", "colorBlind", "standard", defaults.safeColors);
    values_.muteUnfocused = Switch("muteWhenUnfocused", "on", "off", defaults.muteUnfocused);
    values_.uiScale = static_cast<int>(std::lround(Number("uiScale", kMinUiScale, kMaxUiScale, 100)));
    FrameCap();
    values_.padSensitivity =
        Number("padSensitivity", kMinSensitivity, kMaxSensitivity, defaults.padSensitivity);
    values_.padInvertY = Switch("padInvertY", "on", "off", defaults.padInvertY);
    values_.padDeadZone = Number("padDeadZone", 0, kMaxDeadZone, defaults.padDeadZone);
    Keys();
    PadButtons();
}

// Does not check ranges; that is done only when the file is read, so callers must pass values
// within the limits.
void DesktopOptions::Set(const Values& given) {
    Values values = given;
    // Rounds before the comparison, so a change that vanishes in the rounding, such as 0.5 to
    // 0.5004, counts as none and leaves the store alone.
    for (float* v : {&values.lookSensitivity, &values.scopedSensitivity, &values.masterVolume,
                     &values.musicVolume, &values.effectsVolume, &values.padSensitivity, &values.padDeadZone})
        *v = Rounded(*v);
    if (values == values_) return;
    values_ = values;
    store_.SetString("lookSensitivity", Decimal(values.lookSensitivity));
    store_.SetString("scopedSensitivity", Decimal(values.scopedSensitivity));
    store_.SetString("invertY", values.invertY ? "on" : "off");
    store_.SetString("fieldOfView", Decimal(values.fieldOfView));
    store_.SetString("scopeButton", values.holdToScope ? "hold" : "toggle");
    store_.SetString("musicVolume", Decimal(values.musicVolume));
    store_.SetString("effectsVolume", Decimal(values.effectsVolume));
    store_.SetString("windowMode", values.fullscreen ? "fullscreen" : "windowed");
    store_.SetString("resolution", std::to_string(values.width) + "x" + std::to_string(values.height));
    store_.SetString("vsync", values.vsync ? "on" : "off");
    store_.SetString("brightness", Decimal(values.brightness));
    store_.SetString("masterVolume", Decimal(values.masterVolume));
    // The clamp only keeps the index inside the three names; values_ holds the number as given.
    store_.SetString("shadows", kShadowNames[std::clamp(values.shadows, 0, 2)]);
    store_.SetString("renderScale", std::to_string(values.renderScale));
    store_.SetString("drawDistance", std::to_string(values.drawDistance));
    store_.SetString("crosshair", kCrosshairNames[std::clamp(values.crosshair, 0, 2)]);
    store_.SetString("markerColors", values.safeColors ? "colorBlind" : "standard");
    store_.SetString("muteWhenUnfocused", values.muteUnfocused ? "on" : "off");
    store_.SetString("uiScale", std::to_string(values.uiScale));
    // Zero or less means no cap and is written as "off".
    store_.SetString("frameCap", values.frameCap > 0 ? std::to_string(values.frameCap) : "off");
    store_.SetString("padSensitivity", Decimal(values.padSensitivity));
    store_.SetString("padInvertY", values.padInvertY ? "on" : "off");
    store_.SetString("padDeadZone", Decimal(values.padDeadZone));
    store_.SetString("keys", values.keys.dump());
    store_.SetString("padButtons", values.padButtons.dump());
}

bool DesktopOptions::Flush() {
    const bool ok = store_.Flush();
    // Collected after the store's Flush, so that messages raised by the write are included.
    for (const std::string& w : store_.TakeWarnings()) warnings_.push_back(w);
    return ok;
}

// Hands the list over and leaves it empty, so a warning is returned only once.
std::vector<std::string> DesktopOptions::TakeWarnings() { return std::exchange(warnings_, {}); }
