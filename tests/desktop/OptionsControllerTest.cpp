#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "WindowPicture.h"
#include "XvfbServer.h"

namespace {
namespace fs = std::filesystem;

// From the middle of the menu to SETTINGS and its OPTIONS button with the d-pad and A; in
// the options window to the top of the list with the stick, three rows down to "Invert up
// and down" and A ticks it; to the bottom with the stick, three rows up to Reload's
// controller button (the stick held long enough to pass every row at a slow frame rate),
// A, and the right shoulder takes it; the controller's place stays on that row, so one
// row down A and the left shoulder bind the next action. B closes the window, and only
// then does a second B reach the menu, whose back step asks before quitting.
constexpr const char* kWalk =
    "wait 4\n"
    "pad dpdown\npad dpleft\npad dpleft\npad a\nwait 0.5\nexpect-active WinSettings\n"
    "pad dpright\npad dpright\npad a\nwait 0.5\n"
    "pad-axis lefty -1 1\npad dpdown\npad dpdown\npad dpdown\npad a\n"
    "pad-axis lefty 1 6\npad dpup\npad dpup\npad dpup\npad a\npad rightshoulder\nwait 0.5\n"
    "pad dpdown\npad a\npad leftshoulder\nwait 0.5\n"
    "pad b\nwait 0.5\npad b\nwait 0.5\nexpect-active WinExit\nquit\n";

// The options window in the running game, steered by a controller alone (SDL's virtual
// one, which the window attaches for the script's pad steps), and what it changed saved;
// the shadows --shadows set for the run are not saved over the player's own choice.
TEST(OptionsControllerTest, APadOpensTheOptionsChangesThemAndClosesThemWithB) {
    XvfbServer server;
    if (server.display().empty()) GTEST_SKIP() << "no X server: " << server.failure();
    const fs::path dir = fs::temp_directory_path() / ("sniper-options-pad-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::copy(kShippedContent, dir / "content", fs::copy_options::recursive);
    nlohmann::json settings = ReadJson(dir / "content" / "settings.json");
    settings["ads"]["mobileNetwork"]["interstitial"]["fillRate"] = 0;  // nothing full-screen in the way
    std::ofstream(dir / "content" / "settings.json") << settings.dump(2);
    std::ofstream(dir / "walk.txt") << kWalk;

    const XvfbServer::Run run = server.Execute(
        SNIPER_BINARY,
        {"--content", (dir / "content").string(), "--data-dir", (dir / "data").string(), "--width", "1280",
         "--height", "720", "--shadows", "low", "--script", (dir / "walk.txt").string()},
        120);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json saved = ReadJson(dir / "data" / "options.json")["strings"];
    EXPECT_EQ(saved.value("invertY", ""), "on") << saved.dump(2);
    EXPECT_EQ(saved.value("shadows", ""), "high") << saved.dump(2);
    EXPECT_EQ(nlohmann::json::parse(saved.value("padButtons", "{}")),
              nlohmann::json::parse(R"({"Reload": "Right Shoulder", "GunChange": "Left Shoulder"})"))
        << saved.dump(2);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
