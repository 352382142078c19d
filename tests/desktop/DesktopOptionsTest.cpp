/*
 * Checks how the desktop options are saved, read back, validated and located on disk. Tests that
 * touch files write or flush an options file in a scratch folder, open it through DesktopOptions,
 * and compare the resulting values and the warnings handed over by TakeWarnings. Defaults are the
 * yardstick throughout: a missing file, a broken file or a single bad entry must leave the
 * affected values equal to a default-constructed Values. The last test needs no file and only
 * compares the folder derived from the environment.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "host/desktop/DesktopOptions.h"
#include "support/ScopedEnv.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder of its own, so a file left by one test can't be read by the
// next. The folder is removed again in the destructor, which also runs when an ASSERT ends the
// test early.
class DesktopOptionsTest : public testing::Test {
protected:
    // The process id keeps test programs running at the same time out of each other's folders.
    // Removing the folder before creating it clears what an earlier process with the same id may
    // have left after a crash.
    DesktopOptionsTest() : dir_(fs::temp_directory_path() / ("sniper-options-" + std::to_string(getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~DesktopOptionsTest() override { fs::remove_all(dir_); }
    // The stream is a temporary, so it is closed and its text is on disk by the end of the
    // statement. A named stream still open when DesktopOptions::Open runs could leave the file
    // empty or cut short.
    void Write(const std::string& text) { std::ofstream(dir_ / DesktopOptions::kFileName) << text; }
    std::string Joined(const std::vector<std::string>& lines) {
        std::string out;
        for (const std::string& l : lines) out += l + "\n";
        return out;
    }
    fs::path dir_;
};

TEST_F(DesktopOptionsTest, ChangedValuesReadBackFromTheirOwnFile) {
    // Values set here are meant to differ from the defaults: a field that is never saved would
    // read back as its default and fail the comparison at the end.
    DesktopOptions::Values v;
    v.lookSensitivity = 2.5f;
    // Has more decimals than the file keeps, so the value read back differs from the one set:
    // 0.333333 returns as 0.333.
    v.scopedSensitivity = 0.333333f;
    v.invertY = true;
    v.fieldOfView = 75;
    v.holdToScope = true;
    v.masterVolume = 0.5f;
    v.brightness = 1.25f;
    v.muteUnfocused = true;
    v.frameCap = 144;
    v.padSensitivity = 2;
    v.padInvertY = true;
    v.padDeadZone = 0.1f;
    v.musicVolume = 0.25f;
    v.effectsVolume = 0;
    v.fullscreen = true;
    v.width = 1920;
    v.height = 1080;
    v.vsync = false;
    v.shadows = 0;
    v.renderScale = 60;
    v.drawDistance = 250;
    v.crosshair = 2;
    v.safeColors = true;
    v.uiScale = 125;
    v.keys = nlohmann::json::parse(R"({"Zoom": ["Mouse Right", "Left Shift"], "Reload": ["F"]})");
    v.padButtons = nlohmann::json::parse(R"({"Reload": "Right Shoulder"})");
    {
        // This scope ends before the file is opened again, so the second object can get the values
        // only from disk, not from the first one.
        DesktopOptions options = DesktopOptions::Open(dir_);
        EXPECT_EQ(options.values(), DesktopOptions::Values{}) << "no file: every default";
        options.Set(v);
        ASSERT_TRUE(options.Flush());
        EXPECT_TRUE(options.TakeWarnings().empty());
    }
    EXPECT_FALSE(fs::exists(dir_ / "prefs.json")) << "options stay out of the game's saves";
    DesktopOptions again = DesktopOptions::Open(dir_);
    EXPECT_TRUE(again.TakeWarnings().empty());
    v.scopedSensitivity = 0.333f;  // kept to thousandths
    EXPECT_EQ(again.values(), v);
}

TEST_F(DesktopOptionsTest, ABrokenFileIsKeptAsideAndDefaultsApply) {
    // The text stops before its two closing braces, so it is not valid JSON as a whole, although
    // the invertY entry looks readable. That entry must not be picked up: the values still equal
    // the defaults.
    Write("{\"strings\": {\"invertY\": \"on\"");
    DesktopOptions options = DesktopOptions::Open(dir_);
    EXPECT_EQ(options.values(), DesktopOptions::Values{});
    const std::string warnings = Joined(options.TakeWarnings());
    EXPECT_NE(warnings.find("options.json"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("kept it as"), std::string::npos) << warnings;
    // Adds one for each file name with the prefix, as a bool counts as 0 or 1. The suffix after
    // the prefix is left open, and exactly one copy is expected.
    int kept = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(dir_))
        kept += e.path().filename().string().starts_with("options.json.corrupt-");
    EXPECT_EQ(kept, 1);
}

TEST_F(DesktopOptionsTest, EachBadValueIsNamedAndReadsAsItsDefault) {
    // Good and bad entries are mixed on purpose, to show that one bad entry doesn't spoil its
    // neighbours. "hold", "0.5", "off" and "dot" are accepted; the others are malformed or out of
    // range, such as "50" for a scopedSensitivity that ends at 10.
    Write(R"({"strings": {
        "lookSensitivity": "fast", "scopedSensitivity": "50", "invertY": "yes", "scopeButton": "hold",
        "musicVolume": "-1", "effectsVolume": "0.5", "windowMode": "maximised", "resolution": "100x100",
        "vsync": "off", "shadows": "ultra", "renderScale": "20", "drawDistance": "far", "crosshair": "dot",
        "markerColors": "purple", "uiScale": "200", "keys": "[\"Z\"]"}})");
    DesktopOptions options = DesktopOptions::Open(dir_);
    // Starts from the defaults and changes just the four entries that are valid in the text above,
    // so each rejected entry is expected at its default.
    DesktopOptions::Values expected;
    expected.holdToScope = true;
    expected.effectsVolume = 0.5f;
    expected.vsync = false;
    expected.crosshair = 1;
    EXPECT_EQ(options.values(), expected);
    const std::string warnings = Joined(options.TakeWarnings());
    // Compares the whole text, so the wording, the order of the warnings and the absence of any
    // extra one are all fixed. A change to a range or a message in DesktopOptions has to be
    // repeated here.
    EXPECT_EQ(
        warnings,
        "options.json: lookSensitivity: \"fast\" is not a number from 0.1 to 10; using the default\n"
        "options.json: scopedSensitivity: \"50\" is not a number from 0.1 to 10; using the default\n"
        "options.json: invertY: \"yes\" is not \"on\" or \"off\"; using the default\n"
        "options.json: musicVolume: \"-1\" is not a number from 0 to 1; using the default\n"
        "options.json: windowMode: \"maximised\" is not \"fullscreen\" or \"windowed\"; using the default\n"
        "options.json: resolution: \"100x100\" is not WIDTHxHEIGHT with each from 320 to 16384; using the "
        "default\n"
        "options.json: shadows: \"ultra\" is not one of \"off\", \"low\", \"high\"; using the default\n"
        "options.json: renderScale: \"20\" is not a number from 50 to 100; using the default\n"
        "options.json: drawDistance: \"far\" is not a number from 150 to 1000; using the default\n"
        "options.json: markerColors: \"purple\" is not \"colorBlind\" or \"standard\"; using the default\n"
        "options.json: uiScale: \"200\" is not a number from 75 to 150; using the default\n"
        "options.json: keys: \"[\"Z\"]\" is not a JSON object of button names to lists of keys; using the "
        "default\n");
}

// An older version kept options.json in the data folder: the first start moves it to the
// configuration folder, and from then on that copy is the one read and written.
TEST_F(DesktopOptionsTest, TheFileInTheDataFolderMovesToTheConfigurationFolderOnce) {
    Write(R"({"strings": {"invertY": "on"}})");
    // Neither level of this path exists yet, so opening and flushing must also create the folders.
    const fs::path config = dir_ / "config" / "sniper";
    {
        DesktopOptions moved = DesktopOptions::Open(config, dir_);
        EXPECT_TRUE(moved.values().invertY);
        EXPECT_TRUE(moved.TakeWarnings().empty());
        DesktopOptions::Values v = moved.values();
        v.holdToScope = true;
        moved.Set(v);
        EXPECT_TRUE(moved.Flush());
    }
    // The old file has to be gone after the move. Otherwise the Write below would overwrite a
    // leftover instead of standing for a new stray file.
    EXPECT_FALSE(fs::exists(dir_ / DesktopOptions::kFileName));
    Write(R"({"strings": {"invertY": "off"}})");  // a stray old file is not read over the new one
    DesktopOptions again = DesktopOptions::Open(config, dir_);
    EXPECT_TRUE(again.values().invertY);
    EXPECT_TRUE(again.values().holdToScope);
}

TEST_F(DesktopOptionsTest, TheConfigurationFolderFollowsTheEnvironment) {
    struct Case {
        std::optional<std::string> xdg, home;
        fs::path expected;
    };
    // An absolute XDG_CONFIG_HOME wins over HOME. A relative one is passed over just like an unset
    // one, and both fall back to .config under HOME.
    const Case cases[] = {{"/xdg/config", "/home/p", "/xdg/config/sniper"},
                          {"relative", "/home/p", "/home/p/.config/sniper"},
                          {std::nullopt, "/home/p", "/home/p/.config/sniper"}};
    for (const Case& c : cases) {
        // Both variables are set for one pass of the loop only, so they must stay named locals: a
        // temporary would be destroyed before DefaultDir reads the environment.
        const ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(DesktopOptions::DefaultDir(), c.expected);
    }
}

}  // namespace
