/*
 * Checks how CommandLine::Parse turns an argument list into a Result: options to run with, or an
 * exit code and a text to print. An unset exit code means the run may go on, 0 follows help and
 * version, and 2 follows a refused line. Refused lines sit in one parameter table with a test per
 * row; accepted ones are checked through the LaunchOptions they fill. The frame and time limits
 * are read through FrameLimit and LimitReached, which work them out from --frames or --seconds.
 */
#include <gtest/gtest.h>

#include "host/headless/CommandLine.h"
#include "platform/engine/Time.h"

namespace {

// One refused command line, given without the program name. The mentions are looked up one by one
// as substrings, so their order and the wording around them are free.
struct BadCase {
    std::vector<std::string> args;
    std::vector<std::string> mentions;  // the message must name these (flag and value)
};

class BadCommandLine : public testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, ExitsWithCode2AndOneLineNamingFlagAndValue) {
    CommandLine::Result r = CommandLine::Parse(GetParam().args);
    // Stops the test here when the line was accepted, since reading an empty optional on the next
    // line would be undefined.
    ASSERT_TRUE(r.exitCode.has_value());
    EXPECT_EQ(*r.exitCode, 2);
    // Not even a closing newline may be there, unlike the version text, which ends in one.
    EXPECT_EQ(r.output.find('\n'), std::string::npos) << r.output;
    for (const std::string& m : GetParam().mentions)
        EXPECT_NE(r.output.find(m), std::string::npos) << r.output;
}

// Several rows sit just past a bound whose inner side is accepted further down: seed 4294967296
// against 4294967295, render scale 49 against 50. Rows with two clashing flags expect both to be
// named, and an autoplay option given alone must name the missing --autoplay. Rows that test an
// autoplay option's value therefore pass --autoplay too, so that the value is what gets refused.
INSTANTIATE_TEST_SUITE_P(
    Values, BadCommandLine,
    testing::Values(BadCase{{"--headless", "--frames", "-3"}, {"--frames", "-3"}},
                    BadCase{{"--headless", "--frames", "abc"}, {"--frames", "abc"}},
                    BadCase{{"--frames", "2.5"}, {"--frames", "2.5"}},
                    BadCase{{"--frames", "99999999999999999999"}, {"--frames", "99999999999999999999"}},
                    BadCase{{"--frames", "3", "--seconds", "2"}, {"--frames", "--seconds"}},
                    BadCase{{"--seconds", "nan"}, {"--seconds", "nan"}},
                    BadCase{{"--seconds", "-1"}, {"--seconds", "-1"}},
                    BadCase{{"--seconds", "1e300"}, {"--seconds", "1e300"}},
                    BadCase{{"--seed", "-1"}, {"--seed", "-1"}},
                    BadCase{{"--seed", "4294967296"}, {"--seed", "4294967296"}},
                    BadCase{{"--frames"}, {"--frames"}}, BadCase{{"--bogus"}, {"--bogus"}},
                    BadCase{{"stray"}, {"stray"}}, BadCase{{"--width", "0"}, {"--width", "0"}},
                    BadCase{{"--height", "tall"}, {"--height", "tall"}},
                    BadCase{{"--vsync", "maybe"}, {"--vsync", "maybe"}},
                    BadCase{{"--ui-scale", "200"}, {"--ui-scale", "200"}},
                    BadCase{{"--ui-scale", "1.5"}, {"--ui-scale", "1.5"}},
                    BadCase{{"--render-scale", "49"}, {"--render-scale", "49", "50 to 100"}},
                    BadCase{{"--render-scale", "75%"}, {"--render-scale", "75%"}},
                    BadCase{{"--draw-distance", "1001"}, {"--draw-distance", "1001", "150 to 1000"}},
                    BadCase{{"--screenshot", "shot.jpg"}, {"--screenshot", "shot.jpg"}},
                    BadCase{{"--at", "soon"}, {"--at", "soon"}},
                    BadCase{{"--windowed", "--fullscreen"}, {"--windowed", "--fullscreen"}},
                    BadCase{{"--check-content", "a", "--content", "b"}, {"--check-content", "--content"}},
                    BadCase{{"--autoplay", "--missions", "0"}, {"--missions", "0"}},
                    BadCase{{"--autoplay", "--autoplay-tries", "many"}, {"--autoplay-tries", "many"}},
                    BadCase{{"--autoplay", "--autoplay-skill", "1.5"}, {"--autoplay-skill", "1.5"}},
                    BadCase{{"--autoplay", "--autoplay-skill", "nan"}, {"--autoplay-skill", "nan"}},
                    BadCase{{"--autoplay", "--autoplay-late", "-2"}, {"--autoplay-late", "-2"}},
                    BadCase{{"--autoplay", "--autoplay-report", ""}, {"--autoplay-report"}},
                    BadCase{{"--missions", "3"}, {"--missions", "--autoplay"}},
                    BadCase{{"--autoplay-levels"}, {"--autoplay-levels", "--autoplay"}},
                    BadCase{{"--autoplay-no-shop"}, {"--autoplay-no-shop", "--autoplay"}},
                    BadCase{{"--autoplay", "--script", "s.txt"}, {"--autoplay", "--script"}}));

TEST(CommandLine, HeadlessRunOptions) {
    CommandLine::Result r =
        CommandLine::Parse({"--headless", "--frames", "120", "--data-dir", "/tmp/d", "--seed", "4294967295",
                            "--script", "s.txt", "--content", "c", "--trace-routines", "--trace-ai"});
    ASSERT_FALSE(r.exitCode) << r.output;
    const LaunchOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.FrameLimit(), 120);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    // This is 2^32 - 1, the largest seed taken; a signed 32-bit field could not hold it.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.content, "c");
    // --content only names the folder; it must not turn the run into a content check.
    EXPECT_FALSE(o.checkContent);
    EXPECT_TRUE(o.traceRoutines);
    EXPECT_FALSE(CommandLine::Parse({"--headless"}).options.traceRoutines) << "off by default";
    EXPECT_TRUE(o.traceAi);
    EXPECT_FALSE(CommandLine::Parse({"--headless"}).options.traceAi) << "off by default";
}

TEST(CommandLine, SecondsBecomeSixtyFramesEach) {
    // 2.5 seconds at 60 frames each make 150.
    EXPECT_EQ(CommandLine::Parse({"--headless", "--seconds", "2.5"}).options.FrameLimit(), 150);
    // Zero is a limit in its own right and must stay distinct from no limit at all. This is also
    // the check of the form that joins flag and value with an equals sign.
    EXPECT_EQ(CommandLine::Parse({"--headless", "--frames=0"}).options.FrameLimit(), 0);
    EXPECT_FALSE(CommandLine::Parse({"--headless"}).options.FrameLimit())
        << "no limit: run until the game quits";
}

// The window steps real frame times: --seconds is stepped time there, --frames a count.
TEST(CommandLine, WindowLimitIsSteppedSecondsOrFrames) {
    // A moment in a run: the flags it was started with, the frames and stepped seconds so far, and
    // whether it should stop there.
    struct Case {
        std::vector<std::string> args;
        int64_t frames;
        double seconds;
        bool reached;
    };
    // Frames and seconds are set against each other, so that using the wrong one shows. With
    // --seconds 2, 40 frames are enough once 2.0 seconds have been stepped, while 400 frames at
    // 1.5 seconds are not. In the last row 30 fixed steps must count as the full half second, so
    // rounding may not cost an extra frame.
    const Case cases[] = {
        {{"--seconds", "2"}, 40, 1.99, false},
        {{"--seconds", "2"}, 40, 2.0, true},
        {{"--seconds", "2"}, 400, 1.5, false},
        {{"--frames", "10"}, 10, 0.01, true},
        {{"--frames", "10"}, 9, 100, false},
        {{}, 1000000, 1e6, false},
        {{"--seconds", "0.5"}, 30, 30 * Time::kFixedStep, true},
    };
    for (const Case& c : cases) {
        const CommandLine::Result r = CommandLine::Parse(c.args);
        ASSERT_FALSE(r.exitCode) << r.output;
        EXPECT_EQ(r.options.LimitReached(c.frames, c.seconds), c.reached)
            << testing::PrintToString(c.args) << " after " << c.frames << " frames, " << c.seconds << " s";
    }
}

TEST(CommandLine, CheckContentTakesAnOptionalFolder) {
    // Without a folder, content stays unset rather than becoming an empty path. With one, the
    // folder lands in the same field that --content fills, and the table above refuses the two
    // flags together.
    CommandLine::Result bare = CommandLine::Parse({"--check-content"});
    ASSERT_FALSE(bare.exitCode) << bare.output;
    EXPECT_TRUE(bare.options.checkContent);
    EXPECT_FALSE(bare.options.content);

    CommandLine::Result dir = CommandLine::Parse({"--check-content", "some/dir"});
    ASSERT_FALSE(dir.exitCode) << dir.output;
    EXPECT_TRUE(dir.options.checkContent);
    EXPECT_EQ(dir.options.content, "some/dir");
}

TEST(CommandLine, DesktopFlagsAreAcceptedForTheDesktopClient) {
    // --headless is given along with the window flags on purpose: they are parsed and kept, not
    // refused. The capital .PNG shows that the ending is matched in either case, and 50 and 150
    // are the lowest values their ranges allow.
    CommandLine::Result r =
        CommandLine::Parse({"--headless", "--fullscreen", "--width", "1280", "--height", "720", "--vsync",
                            "off", "--ui-scale", "150", "--screenshot", "out/Menu.PNG", "--at", "1.5",
                            "--stats", "--render-scale", "50", "--draw-distance", "150"});
    ASSERT_FALSE(r.exitCode) << r.output;
    EXPECT_EQ(r.options.renderScale, 50);
    EXPECT_EQ(r.options.drawDistance, 150);
    EXPECT_TRUE(r.options.fullscreen);
    EXPECT_EQ(r.options.width, 1280);
    EXPECT_EQ(r.options.height, 720);
    EXPECT_EQ(r.options.vsync, false);
    EXPECT_EQ(r.options.uiScale, 150);
    EXPECT_EQ(r.options.screenshot, "out/Menu.PNG");
    EXPECT_EQ(r.options.at, 1.5);
    EXPECT_TRUE(r.options.stats);
}

TEST(CommandLine, AutoplayOptions) {
    const LaunchOptions defaults = CommandLine::Parse({"--headless", "--autoplay"}).options;
    EXPECT_TRUE(defaults.autoplay);
    // No --missions leaves the count unset, not zero; a zero on the command line is refused.
    EXPECT_FALSE(defaults.missions);
    EXPECT_EQ(defaults.autoplayTries, 5);
    EXPECT_EQ(defaults.autoplaySkill, 1);
    EXPECT_EQ(defaults.autoplayLate, 0);
    EXPECT_FALSE(defaults.autoplayLevels);
    EXPECT_FALSE(defaults.autoplayNoShop);

    // The numbers all differ from the defaults checked above (2 tries against 5, skill 0.3 against
    // 1, late 20 against 0), so an option that was parsed but not stored would show.
    CommandLine::Result r = CommandLine::Parse(
        {"--headless", "--autoplay", "--missions", "3", "--autoplay-tries", "2", "--autoplay-skill", "0.3",
         "--autoplay-late", "20", "--autoplay-report", "r.json", "--autoplay-levels", "--autoplay-no-shop"});
    ASSERT_FALSE(r.exitCode) << r.output;
    EXPECT_EQ(r.options.missions, 3);
    EXPECT_EQ(r.options.autoplayTries, 2);
    // 0.3 has no exact binary form, so the comparison allows for the last bits of rounding.
    EXPECT_FLOAT_EQ(r.options.autoplaySkill, 0.3f);
    EXPECT_EQ(r.options.autoplayLate, 20);
    EXPECT_EQ(r.options.autoplayReport, "r.json");
    EXPECT_TRUE(r.options.autoplayLevels);
    EXPECT_TRUE(r.options.autoplayNoShop);
}

TEST(CommandLine, HelpAndVersionExitZero) {
    CommandLine::Result help = CommandLine::Parse({"--help"});
    // The code is set and is 0, so a caller has to ask whether there is an exit code, not whether
    // it is nonzero; otherwise --help would go on to start a run.
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    EXPECT_NE(help.output.find("--script"), std::string::npos);

    CommandLine::Result version = CommandLine::Parse({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The whole text is compared, newline included. SNIPER_VERSION is a macro defined outside this
    // code, and the std::string in front is what lets the pieces be joined with +.
    EXPECT_EQ(version.output, std::string("sniper ") + SNIPER_VERSION + "\n");
}

}  // namespace
