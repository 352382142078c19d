/*
 * Feeds hand-built tries to an AutoplayReport and checks each form they come out in: the lines
 * printed during Add, the text from Summary and the JSON from Json. Because Add prints as it goes,
 * stdout is captured before the first Add and read back after the last. No game is run for this;
 * the last test covers Write failing on a path that cannot be created.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/headless/AutoplayReport.h"

namespace {

// Fields not set here keep AutoplayTry's defaults, which is why the summary is expected to say
// region 0 group 0. The name follows the number, so mission 2 is quoted as "Mission 2".
AutoplayTry Try(int mission, bool won, int tries) {
    AutoplayTry t;
    t.mission = mission;
    t.name = "Mission " + std::to_string(mission);
    t.won = won;
    t.tries = tries;
    t.gameSeconds = 12.5;
    return t;
}

// The summary has one row per mission (its last try); the JSON one entry per try.
TEST(AutoplayReport, SummaryRowsAreMissionsAndTheJsonHoldsEveryTry) {
    AutoplayReport report;
    testing::internal::CaptureStdout();
    report.Add(Try(0, false, 1));
    report.Add(Try(0, true, 2));
    report.Add(Try(1, true, 1));
    const std::string lines = testing::internal::GetCapturedStdout();
    EXPECT_NE(lines.find("mission 0 \"Mission 0\": lost (try 1)"), std::string::npos) << lines;

    // The speed comes from these totals, 500 game seconds over 2 wall seconds giving 250.0, not
    // from the 12.5 seconds of each try.
    AutoplayReport::Totals totals{true, 2, 500, 1234};
    const std::string summary = report.Summary(totals);
    EXPECT_EQ(summary.find("lost"), std::string::npos) << summary;
    EXPECT_NE(summary.find("region 0 group 0 mission 0       won     tries 2"), std::string::npos) << summary;
    EXPECT_NE(summary.find("region 0 group 0 mission 1       won     tries 1"), std::string::npos) << summary;
    EXPECT_NE(summary.find("(250.0 game s per wall s); peak RSS 1234 KiB"), std::string::npos) << summary;

    const nlohmann::json json = nlohmann::json::parse(report.Json(totals));
    ASSERT_EQ(json["missions"].size(), 3u);
    EXPECT_EQ(json["missions"][0]["result"], "lost");
    EXPECT_EQ(json["missions"][1]["tries"], 2);
    EXPECT_EQ(json["completed"], true);
}

// A wave level's try is named by the level and listed under "levels"; a try the stall
// watch ended is "stalled", neither won nor lost, in the line, the summary and the JSON.
TEST(AutoplayReport, LevelsHaveTheirOwnListAndAStallIsNoDefeat) {
    AutoplayReport report;
    // The index counts from 0 and the name from 1, so index 3 goes with "Level 4".
    AutoplayTry level = Try(0, true, 1);
    level.level = 3;
    level.name = "Level 4";
    AutoplayTry stalled = Try(2, false, 1);
    // won stays false here, so stalled has to be looked at before won, or the try would read as
    // lost.
    stalled.stalled = true;
    testing::internal::CaptureStdout();
    report.Add(level);
    report.Add(stalled);
    const std::string lines = testing::internal::GetCapturedStdout();
    EXPECT_NE(lines.find("autoplay: level 3 \"Level 4\": won (try 1)"), std::string::npos) << lines;
    EXPECT_NE(lines.find("mission 2 \"Mission 2\": stalled (try 1)"), std::string::npos) << lines;
    const std::string summary = report.Summary({});
    EXPECT_NE(summary.find("  level 3                          won     tries 1"), std::string::npos)
        << summary;
    EXPECT_NE(summary.find("mission 2       stalled tries 1"), std::string::npos) << summary;

    // ordered_json keeps the keys as written; plain json sorts them, and the order check below
    // would then prove nothing.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(report.Json({}));
    ASSERT_EQ(json["levels"].size(), 1u);
    ASSERT_EQ(json["missions"].size(), 1u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : json["levels"][0].items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"level", "index", "result", "tries", "gameSeconds", "shots",
                                              "hits", "headShots", "damageTaken", "coinsEarned", "coinsSpent",
                                              "rifle", "purchases"}));
    EXPECT_EQ(json["levels"][0]["level"], "Level 4");
    EXPECT_EQ(json["levels"][0]["index"], 3);
    EXPECT_EQ(json["missions"][0]["result"], "stalled");
}

TEST(AutoplayReport, AnUnwritableFileNamesTheFlagAndTheFile) {
    std::string error;
    // The kernel provides /proc and no folder can be made there, so the write fails even for root.
    EXPECT_FALSE(AutoplayReport().Write("/proc/no-such/report.json", {}, error));
    EXPECT_NE(error.find("--autoplay-report /proc/no-such/report.json"), std::string::npos) << error;
}

}  // namespace
