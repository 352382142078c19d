/*
 * Checks how the program decides whether there is a display to draw on and what it does without
 * one. The decision functions are called directly with values for the two display variables, where
 * null means unset. The other tests run the real program with those variables changed and compare
 * its exit code and output. With a frame count given, a missing display leads to a headless run
 * that succeeds; a plain start ends with an error code instead.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "host/desktop/DisplayCheck.h"
#include "support/ScopedEnv.h"
#include "support/SniperProcess.h"

namespace {

TEST(DisplayCheckTest, ServerNamedByEitherVariable) {
    struct Case {
        const char* display;
        const char* wayland;
        bool named;
    };
    // An empty variable counts as unset, so "" and "" name no server, while "" with "wayland-0"
    // still names one.
    for (const Case& c :
         {Case{nullptr, nullptr, false}, Case{"", "", false}, Case{":0", nullptr, true},
          Case{nullptr, "wayland-0", true}, Case{"", "wayland-0", true}, Case{":1", "", true}})
        EXPECT_EQ(DisplayCheck::ServerNamed(c.display, c.wayland), c.named)
            << "DISPLAY=" << (c.display ? c.display : "(unset)")
            << " WAYLAND_DISPLAY=" << (c.wayland ? c.wayland : "(unset)");
}

TEST(DisplayCheckTest, OnlyTheNamedServersAreTried) {
    EXPECT_STREQ(DisplayCheck::DriversFor(":0", nullptr), "x11");
    EXPECT_STREQ(DisplayCheck::DriversFor(nullptr, "wayland-0"), "wayland");
    // With both servers named, the order matters: wayland is listed ahead of x11.
    EXPECT_STREQ(DisplayCheck::DriversFor(":0", "wayland-0"), "wayland,x11");
    // Expects a null pointer rather than an empty string, so a caller must check the result before
    // using it as text.
    EXPECT_EQ(DisplayCheck::DriversFor("", ""), nullptr);
}

TEST(DisplayCheckTest, AServerThatIsNotThereRunsHeadlessQuietly) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("sniper-deaddisplay-" + std::to_string(getpid()));
    // DISPLAY names a server that is expected not to exist, so the variables alone suggest a
    // display and only the attempt to connect shows there is none.
    const ScopedEnv display("DISPLAY", ":9876"), wayland("WAYLAND_DISPLAY", std::nullopt);
    // The single quotes keep the path one argument if the temporary folder's name contains a
    // space.
    const SniperProcess p = SniperProcess::Run("--frames 3 --data-dir '" + data.string() + "'");
    std::filesystem::remove_all(data);
    EXPECT_EQ(p.exitCode, 0) << p.output;
    // The whole output is compared, so an additional error line about the failed connection would
    // fail the test.
    EXPECT_EQ(p.output, "No display available: running headless.\n");
}

TEST(DisplayCheckTest, OffScreenDriversDrawNowhere) {
    for (const char* driver : {"offscreen", "dummy"})
        EXPECT_TRUE(DisplayCheck::DrawsNowhere(driver)) << driver;
    // No driver at all is treated like one that draws nowhere.
    EXPECT_TRUE(DisplayCheck::DrawsNowhere(nullptr));
    for (const char* driver : {"x11", "wayland", "kmsdrm"})
        EXPECT_FALSE(DisplayCheck::DrawsNowhere(driver)) << driver;
}

TEST(DisplayCheckTest, APlainStartWithNoDisplayEndsWithOneLineAndItsCode) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("sniper-nodisplay-plain-" + std::to_string(getpid()));
    // Covers both ways to have no display: no server named, and a named one that doesn't answer.
    // The cast is needed because a bare nullptr and a string literal would give the list no common
    // element type.
    for (const char* display : {static_cast<const char*>(nullptr), ":9876"}) {
        SCOPED_TRACE(display ? display : "(unset)");
        const ScopedEnv x("DISPLAY", display ? std::optional<std::string>(display)
                                             : std::optional<std::string>(std::nullopt));
        const ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
        const SniperProcess p = SniperProcess::Run("--data-dir '" + data.string() + "'");
        EXPECT_EQ(p.exitCode, 6) << p.output;
        // Counts line breaks, so the message must be a single line that ends with one. The next
        // check requires it to mention the option that lets the program run without a display.
        EXPECT_EQ(std::count(p.output.begin(), p.output.end(), '\n'), 1) << p.output;
        EXPECT_NE(p.output.find("--headless"), std::string::npos) << p.output;
    }
    std::filesystem::remove_all(data);
}

TEST(DisplayCheckTest, NoDisplayRunsHeadlessWithOneNotice) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("sniper-nodisplay-" + std::to_string(getpid()));
    const ScopedEnv display("DISPLAY", std::nullopt), wayland("WAYLAND_DISPLAY", std::nullopt);
    const SniperProcess p = SniperProcess::Run("--frames 3 --data-dir '" + data.string() + "'");
    std::filesystem::remove_all(data);
    EXPECT_EQ(p.exitCode, 0) << p.output;
    EXPECT_EQ(p.output, "No display available: running headless.\n");
}

}  // namespace
