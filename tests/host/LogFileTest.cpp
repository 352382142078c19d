/*
 * Checks where log lines end up: in the log file, in the rotated files of earlier runs, and on the
 * console. Some tests put a LogFile in a narrow scope and write through the static Log calls, so
 * each scope acts as one run of the program and the files are read after it ends. Another starts
 * the real game as a separate process and compares its printed output with the log it left.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/headless/LogFile.h"
#include "platform/engine/Log.h"
#include "support/SniperProcess.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test an empty folder named after the process id, so test processes running side by
// side do not rotate each other's logs.
class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sniper-logfile-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(LogFileTest, LinesBeforeTheFolderIsKnownWaitAndTheLastRunsAreKept) {
    // Two runs more than are kept, so that old ones must drop out. Were kRunsKept 3, runs 0 to 4
    // would start, and 4, 3 and 2 would remain.
    for (int run = 0; run < LogFile::kRunsKept + 2; ++run) {
        LogFile log(true, false);
        // Logged before Open, when there is no file to write to yet; the line must still reach the
        // file.
        Log::Info("run " + std::to_string(run) + " before");
        ASSERT_TRUE(log.Open(dir));
        Log::Warning("run " + std::to_string(run) + " after");
    }
    const fs::path& logs = dir;
    // Kept files are numbered 0 (sniper.log) to kRunsKept - 1, so this name would be one too many.
    EXPECT_FALSE(fs::exists(logs / ("sniper." + std::to_string(LogFile::kRunsKept) + ".log")));
    // Newest first: sniper.log is the last run, sniper.N.log the run N before it.
    for (int n = 0; n < LogFile::kRunsKept; ++n) {
        const fs::path file = n == 0 ? logs / "sniper.log" : logs / ("sniper." + std::to_string(n) + ".log");
        const std::string text = ReadAll(file);
        // The loop's last run is kRunsKept + 1, and each older file steps back by one: with 3
        // kept, n = 2 gives run 2.
        const std::string run = "run " + std::to_string(LogFile::kRunsKept + 1 - n);
        EXPECT_NE(text.find(run + " before\n"), std::string::npos) << file << ":\n" << text;
        EXPECT_NE(text.find(" warning: " + run + " after\n"), std::string::npos) << file << ":\n" << text;
        EXPECT_LT(text.find(" before"), text.find(" after")) << "the waiting lines come first";
    }
}

TEST_F(LogFileTest, ALinkInPlaceOfTheLogIsNotFollowed) {
    const fs::path target = dir / "elsewhere.txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // links are used.
    std::ofstream(target) << "keep me";
    fs::create_symlink(target, dir / "sniper.1.log");  // becomes sniper.2.log
    fs::create_symlink(target, dir / "sniper.log");    // rotated away, then made anew
    {
        LogFile log(true, false);
        ASSERT_TRUE(log.Open(dir));
        Log::Info("a line");
    }
    EXPECT_EQ(ReadAll(target), "keep me");
    // is_symlink looks at the name itself without following it, so this shows the log was made as
    // a new file.
    EXPECT_FALSE(fs::is_symlink(dir / "sniper.log"));
}

// A real run keeps the log lines the game's parts name, in the data folder's log.
TEST_F(LogFileTest, AHeadlessRunWritesTheGamesLogLines) {
    const SniperProcess run =
        SniperProcess::Run("--headless --seconds 6 --seed 2 --data-dir '" + dir.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string log = ReadAll(dir / "sniper.log");
    EXPECT_NE(log.find("HandleRewardedAdLoaded event received\n"), std::string::npos) << log;
    EXPECT_NE(run.output.find("HandleRewardedAdLoaded event received\n"), std::string::npos)
        << "headless runs print every line";
    // ...but the whole save texts only to the file: a tool reading the run's output wants
    // the game's lines, not kilobytes of saved progress at every save.
    for (const char* save : {"{\"Maps\":[", "{\"Weapons\":["}) {
        EXPECT_NE(log.find(save), std::string::npos) << save << " missing from the log:\n" << log;
        EXPECT_EQ(run.output.find(save), std::string::npos) << save << " on the console:\n" << run.output;
    }
}

TEST_F(LogFileTest, DetailLinesReachTheConsoleOnlyWhenAskedFor) {
    // Both rounds share the folder: the second Open rotates the first log away, so sniper.log
    // holds the current round's line.
    for (const bool asked : {false, true}) {
        testing::internal::CaptureStdout();
        {
            LogFile log(false, asked);
            ASSERT_TRUE(log.Open(dir));
            Log::Detail("the whole save text");
        }
        const std::string console = testing::internal::GetCapturedStdout();
        // Compares two bools, so it fails both when an asked-for line is missing and when an
        // unasked one is printed.
        EXPECT_EQ(console.find("the whole save text") != std::string::npos, asked) << console;
        EXPECT_NE(ReadAll(dir / "sniper.log").find("the whole save text\n"), std::string::npos);
    }
}

}  // namespace
