/*
 * Starts the real game binary as a child process and judges the order in which ads start purely
 * from what it prints. The fixture builds a throwaway content folder, Run plays it for a given
 * time and returns the whole output, and the test searches that text for three messages. The ids
 * it expects come from the same settings the game is given, so they follow the shipped values.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

namespace {

// Headless runs of the game on a content folder whose boot scene holds only the ad
// manager (kept across loads, as in the front end) and the coin counter, with the
// shipped ad settings.
class AdStartUpRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder;
        // the removal clears anything left under a reused id.
        root = fs::path(testing::TempDir()) / ("sniper-ads-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "content/scenes");
        std::ifstream shipped(fs::path(SNIPER_SOURCE_CONTENT) / "settings.json");
        nlohmann::json settings = nlohmann::json::parse(shipped);
        settings["bootScene"] = "AdsTest";
        std::ofstream(root / "content/settings.json") << settings.dump(2);
        // The temporary stream closes at the end of the statement, so the scene is fully on disk
        // before a game process reads it.
        std::ofstream(root / "content/scenes/AdsTest.json")
            << R"({"objects": [{"name": "Services", "components": [
            {"type": "AdMobManager", "dontDestroy": true}, {"type": "CoinManager"}]}]})";
        gameId = settings["ads"]["gameId"].get<std::string>();
        testInterstitial = settings["ads"]["testUnits"]["interstitial"].get<std::string>();
        testBanner = settings["ads"]["testUnits"]["banner"].get<std::string>();
    }
    void TearDown() override { fs::remove_all(root); }

    // The game's output (stdout and stderr) after `seconds` of headless play.
    std::string Run(const char* seconds) {
        const std::string command = std::string("'") + SNIPER_BINARY + "' --headless --seed 7 --seconds " +
                                    seconds + " --content '" + (root / "content").string() +
                                    "' --data-dir '" + (root / "data").string() + "' 2>&1";
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return output;
        char buffer[4096];
        // Reading to the end before pclose keeps the game from blocking on a full pipe, and
        // appending by count keeps bytes that a string copy would cut at a zero.
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
        return output;
    }

    fs::path root;
    std::string gameId, testInterstitial, testBanner;
};

TEST_F(AdStartUpRunTest, LogShowsBannersThenInterstitialAtTwoSecondsThenVideoTestModeAtThree) {
    const std::string interstitial = "Mobile ads: interstitial load requested for " + testInterstitial;
    const std::string video = "Video ads: initialised for game " + gameId + " in test mode";
    struct Case {
        const char* seconds;
        bool interstitialRequested;
        bool videoStarted;
    } cases[] = {{"1.9", false, false}, {"2.5", true, false}, {"4", true, true}};
    // Each case is a fresh process: 1.9 s ends before the interstitial, 2.5 s falls between the
    // two events and 4 s lies past both.
    for (const Case& c : cases) {
        const std::string out = Run(c.seconds);
        SCOPED_TRACE(std::string("after ") + c.seconds + " s:\n" + out);
        const size_t banner = out.find("Mobile ads: banner load requested for " + testBanner);
        ASSERT_NE(banner, std::string::npos);
        const size_t i = out.find(interstitial);
        const size_t v = out.find(video);
        EXPECT_EQ(i != std::string::npos, c.interstitialRequested);
        EXPECT_EQ(v != std::string::npos, c.videoStarted);
        if (c.interstitialRequested) {
            EXPECT_LT(banner, i);
        }
        if (c.videoStarted) {
            EXPECT_LT(i, v);
        }
    }
}

}  // namespace
