/*
 * Checks what AutoplayReport makes of a series of tries: a line printed on each Add, a summary by
 * mission and a JSON document by try. It also checks the error given when the report file cannot
 * be written.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/headless/AutoplayReport.h"

namespace {

// Region and group keep their defaults, which the summary rows below expect to be 0.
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

    // 500 game seconds over 2 wall seconds give the 250.0 expected in the summary.
    AutoplayReport::Totals totals{true, 2, 500, 1234};
    const std::string summary = report.Summary(totals);
    // Mission 0 was lost and then won, so its lost try must not appear here.
    EXPECT_EQ(summary.find("lost"), std::string::npos) << summary;
    EXPECT_NE(summary.find("region 0 group 0 mission 0       won  tries 2"), std::string::npos) << summary;
    EXPECT_NE(summary.find("region 0 group 0 mission 1       won  tries 1"), std::string::npos) << summary;
    EXPECT_NE(summary.find("(250.0 game s per wall s); peak RSS 1234 KiB"), std::string::npos) << summary;

    const nlohmann::json json = nlohmann::json::parse(report.Json(totals));
    // Two tries of mission 0 and one of mission 1 make three entries, in the order they were
    // added.
    ASSERT_EQ(json["missions"].size(), 3u);
    EXPECT_EQ(json["missions"][0]["result"], "lost");
    EXPECT_EQ(json["missions"][1]["tries"], 2);
    EXPECT_EQ(json["completed"], true);
}

TEST(AutoplayReport, AnUnwritableFileNamesTheFlagAndTheFile) {
    std::string error;
    // Folders cannot be created under /proc, even by root, so the write fails for whichever user
    // runs the test.
    EXPECT_FALSE(AutoplayReport().Write("/proc/no-such/report.json", {}, error));
    EXPECT_NE(error.find("--autoplay-report /proc/no-such/report.json"), std::string::npos) << error;
}

}  // namespace
