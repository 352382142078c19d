#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "WindowPicture.h"

namespace {
namespace fs = std::filesystem;

// A screen to reach and a window size to take it at.
struct Shot {
    const char* name;
    const char* screen;  // "menu", "mission" or "options"
    int width, height;
    int uiScale = 100;  // percent
};

// From the menu: the adventure window, the mission selection, the first mission's fly-over
// and briefing, the tutorial's two lines; then the HUD in play.
constexpr const char* kToMission =
    "wait 4.5\nclick WinMainMenu/btnAdventure\nframes 2\nclick WinAdventure/btnNext\nframes 2\n"
    "click WinMapSelection/winMissions/btnPlay\nwait 9\nclick WinInstructions/Panel/btnStart\nwait 1\n"
    "click Tutorial/Window/btnNext\nframes 2\nclick Tutorial/Window/btnNext\nwait 1\n";
// ...then the pause window and, over it, the options.
constexpr const char* kToOptions =
    "click WinObjective/btnPause\nwait 0.5\nclick WinPause/Panel/btnOptions\nframes 3\n";

// The shipped game's screens in windows from 800 x 600 to 2560 x 1440 (the pixels of a
// high-DPI screen): the frame the picture is taken of is looked over by the game itself,
// which logs a "Layout:" warning for a control cut by the window's edge, covered by
// another widget or an ad, or an options window that does not fit; none may appear.
// Interstitials are off in this copy of the content, so no full-screen ad hides the screen.
class LayoutScreenshotTest : public WindowRunTest<Shot> {
protected:
    static void SetUpTestSuite() {
        StartServer("layout");
        if (NoServer()) return;
        content_ = dir_ / "content";
        fs::create_directories(dir_);
        fs::copy(kShippedContent, content_, fs::copy_options::recursive);
        nlohmann::json settings = ReadJson(content_ / "settings.json");
        settings["ads"]["mobileNetwork"]["interstitial"]["fillRate"] = 0;
        settings["ads"]["videoNetwork"]["ready"] = false;
        std::ofstream(content_ / "settings.json") << settings.dump(2);
    }
    void SetUp() override {
        if (NoServer()) GTEST_SKIP() << "no X server: " << server_->failure();
        const Shot& shot = GetParam();
        const fs::path run = RunFolder();
        std::ofstream script(run / "walk.txt");
        const std::string screen = shot.screen;
        if (screen != "menu") script << kToMission;
        if (screen == "options") script << kToOptions;
        script << (screen == "menu" ? "wait 5\n" : "frames 2\n") << "quit\n";
        script.close();
        picture_.Shoot(*server_,
                       {"--content", content_.string(), "--data-dir", (run / "data").string(), "--width",
                        std::to_string(shot.width), "--height", std::to_string(shot.height), "--ui-scale",
                        std::to_string(shot.uiScale), "--script", (run / "walk.txt").string()},
                       run / "shot.png", "40");
    }

    static inline fs::path content_;
};

TEST_P(LayoutScreenshotTest, NoControlIsCutOrCovered) {
    const Shot& shot = GetParam();
    ASSERT_TRUE(picture_.Taken(shot.width, shot.height));
    EXPECT_EQ(picture_.run.output.find("Layout:"), std::string::npos) << picture_.run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LayoutScreenshotTest,
    ::testing::Values(Shot{"Menu800", "menu", 800, 600}, Shot{"Menu1280", "menu", 1280, 720},
                      Shot{"Menu2560", "menu", 2560, 1440}, Shot{"Mission800", "mission", 800, 600},
                      Shot{"Mission1280", "mission", 1280, 720}, Shot{"Mission2560", "mission", 2560, 1440},
                      Shot{"Options800", "options", 800, 600}, Shot{"Options1280", "options", 1280, 720},
                      Shot{"Options2560", "options", 2560, 1440},
                      // The UI scale's ends: the largest options window, menu and read-outs,
                      // the smallest read-outs.
                      Shot{"Options800Largest", "options", 800, 600, 150},
                      Shot{"Options1280Largest", "options", 1280, 720, 150},
                      Shot{"Menu1280Largest", "menu", 1280, 720, 150},
                      Shot{"Mission1280Largest", "mission", 1280, 720, 150},
                      Shot{"Mission800Smallest", "mission", 800, 600, 75}),
    [](const ::testing::TestParamInfo<Shot>& info) { return std::string(info.param.name); });

}  // namespace
