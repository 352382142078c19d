/*
 * Checks the script parser on its own, with no engine: text goes in, and either a list of steps or
 * one error message comes out. Bad lines are compared with the whole message, so any change of
 * wording shows up here. Further tests cover how odd or very long lines are displayed, which paths
 * can be loaded, and how arguments with spaces are split into step fields.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "host/headless/Script.h"

namespace {

struct BadLine {
    std::string text;
    std::string error;  // the whole message
};

// Each case holds a script with one bad line, sometimes after good ones, to show that the line
// number is counted and not assumed.
class ScriptParseError : public testing::TestWithParam<BadLine> {};

TEST_P(ScriptParseError, NamesFileLineProblemAndTheLine) {
    Script script;
    std::string error;
    EXPECT_FALSE(Script::Parse(GetParam().text, "demo.txt", script, error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptParseError,
    testing::Values(
        BadLine{"# a demo\n\nwait 1\njump 3\n", "script demo.txt:4: unknown command \"jump\": jump 3"},
        BadLine{"wait\n", "script demo.txt:1: expected wait SECONDS: wait"},
        BadLine{"frames 1\nwait -2\n",
                "script demo.txt:2: SECONDS must be a number of seconds, 0 or more, not \"-2\": wait -2"},
        BadLine{"wait 1 2\n", "script demo.txt:1: too many arguments, expected wait SECONDS: wait 1 2"},
        BadLine{"frames 1.5\n",
                "script demo.txt:1: N must be a whole number of frames, 0 or more, not \"1.5\": frames 1.5"},
        BadLine{"hold Fire\n", "script demo.txt:1: expected hold BUTTON SECONDS: hold Fire"},
        BadLine{"hold Fire soon\n",
                "script demo.txt:1: SECONDS must be a number of seconds, 0 or more, not \"soon\": hold Fire "
                "soon"},
        BadLine{"axis Zoom fast 1\n",
                "script demo.txt:1: VALUE must be a number, not \"fast\": axis Zoom fast 1"},
        BadLine{"click\n", "script demo.txt:1: expected click PATH: click"},
        BadLine{"expect-text Canvas/Title\n",
                "script demo.txt:1: expected expect-text PATH TEXT (write \"\" for an empty text): "
                "expect-text Canvas/Title"},
        BadLine{"expect-text \"Canvas/Title Hello\n",
                "script demo.txt:1: missing closing quote: expect-text \"Canvas/Title Hello"},
        BadLine{"expect-pref Coins\n",
                "script demo.txt:1: expected expect-pref KEY VALUE (write \"\" for an empty text): "
                "expect-pref Coins"},
        BadLine{"quit now\n", "script demo.txt:1: too many arguments, expected quit: quit now"},
        BadLine{"pad z\n",
                "script demo.txt:1: BUTTON must be one of a, b, x, y, back, start, dpup, dpdown, dpleft, "
                "dpright, leftshoulder, rightshoulder, leftstick, rightstick, not \"z\": pad z"},
        BadLine{"pad-axis lefty 2 1\n",
                "script demo.txt:1: VALUE must be from -1 to 1, not 2: pad-axis lefty 2 1"},
        BadLine{"pad-axis lefty 1\n",
                "script demo.txt:1: expected pad-axis AXIS VALUE SECONDS: pad-axis lefty 1"},
        BadLine{"wait 1\r\nwat 2\r\n", "script demo.txt:2: unknown command \"wat\": wat 2"}));

TEST(Script, LinesAreShownShortAndEscaped) {
    const std::string longLine(1 << 20, 'a');
    // The second text holds a null byte, where construction from a plain literal would stop, so
    // its length of 11 is given. Valid UTF-8 passes unchanged, while control bytes and broken
    // sequences become \x escapes byte by byte: in "\xc3(" only the first byte is escaped.
    const std::pair<std::string, std::string> cases[] = {
        {"wait 1", "wait 1"},
        {std::string("wa\tit\0\x1b[2J\x7f", 11), "wa\\x09it\\x00\\x1b[2J\\x7f"},
        {"expect-text Title Привет 🎯", "expect-text Title Привет 🎯"},
        // A stray byte, a cut sequence, an encoded surrogate, an overlong slash.
        {"\xff \xc3( \xed\xa0\x80 \xc0\xaf", "\\xff \\xc3( \\xed\\xa0\\x80 \\xc0\\xaf"},
        {longLine, std::string(Script::kMaxShownBytes, 'a') + "... (1048576 bytes)"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(Script::Shown(text), shown);
}

TEST(Script, HugeBadLineGivesAShortMessage) {
    Script script;
    std::string error;
    // The line is 1048576 letters plus a null byte, which makes the 1048577 bytes in the message;
    // the newline is not counted.
    ASSERT_FALSE(Script::Parse(std::string(1 << 20, 'x') + std::string("\0\n", 2), "s", script, error));
    // An unknown command is quoted once by itself and once within its line, hence twice the
    // display limit, with 100 bytes for the words around them.
    EXPECT_LT(error.size(), 2 * Script::kMaxShownBytes + 100) << error.substr(0, 500);
    EXPECT_NE(error.find("(1048577 bytes)"), std::string::npos) << error.substr(0, 500);
}

TEST(Script, OnlyARegularFileIsLoaded) {
    // A device, a folder and a missing path. /dev/null can be opened and read, so the refusal has
    // to come from the file's type.
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {"/dev/null", "--script /dev/null: not a regular file"},
        {testing::TempDir(), "--script " + testing::TempDir() + ": not a regular file"},
        {"/nonexistent/demo.txt", "--script /nonexistent/demo.txt: no such file"},
    };
    for (const auto& [file, message] : cases) {
        Script script;
        std::string error;
        EXPECT_FALSE(Script::Load(file, script, error)) << file;
        EXPECT_EQ(error, message);
    }
}

TEST(Script, ParsesTheWholeFileBeforeAnythingRuns) {
    Script script;
    std::string error;
    // The first line is valid, so a parser that stored steps as it went would leave "quit" behind.
    ASSERT_FALSE(Script::Parse("quit\nnonsense\n", "s", script, error));
    EXPECT_TRUE(script.steps().empty()) << "a bad file leaves no half-parsed script";
}

TEST(Script, ArgumentsWithSpaces) {
    Script script;
    std::string error;
    // For axis and hold the numbers are taken from the end, so "Mouse X" and "Zoom In" need no
    // quotes. In expect-text the path comes first and the rest is the text, so a path with a space
    // must be quoted.
    ASSERT_TRUE(
        Script::Parse("axis Mouse X -0.5 0.25\n"
                      "expect-text \"Main Camera/Label\" Take the shot!\n"
                      "expect-text Canvas/Empty \"\"\n"
                      "expect-pref PlayerName \"  padded  \"\n"
                      "hold Zoom In 1\n",
                      "s", script, error))
        << error;
    const auto& steps = script.steps();
    // Five lines make ten steps, because timed commands expand: axis fills steps 0 to 2, the three
    // checks 3 to 5, and hold 6 to 9.
    ASSERT_EQ(steps.size(), 10u);
    EXPECT_EQ(steps[0].name, "Mouse X");
    EXPECT_FLOAT_EQ(steps[0].axis, -0.5f);
    // 0.25 s at 60 frames per second.
    EXPECT_EQ(steps[1].frames, 15);
    EXPECT_EQ(steps[3].name, "Main Camera/Label");
    EXPECT_EQ(steps[3].value, "Take the shot!");
    EXPECT_EQ(steps[4].value, "");
    // Quotes keep the spaces at both ends.
    EXPECT_EQ(steps[5].value, "  padded  ");
    EXPECT_EQ(steps[6].name, "Zoom In");
    EXPECT_EQ(steps[7].frames, 60);
    EXPECT_EQ(steps[7].line, 5);
}

}  // namespace
