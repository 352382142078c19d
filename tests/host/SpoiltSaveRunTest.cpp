#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/SniperProcess.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kContent = fs::path(SNIPER_TEST_FIXTURES) / "../../content";

struct RunCase {
    const char* name;
    std::string from, to;  // the edit that spoils the save: `from` replaced by `to`
};

class SpoiltSaveRunTest : public testing::TestWithParam<RunCase> {
protected:
    void SetUp() override {
        data = fs::path(testing::TempDir()) /
               ("sniper-spoilt-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::remove_all(data);
        const SniperProcess install = Start();  // a fresh install writes its whole save
        ASSERT_EQ(install.exitCode, 0) << install.output;
        json save = json::parse(std::ifstream(data / "prefs.json"));
        // Mid-campaign progress: the first mission won, a second character bought.
        save["ints"]["TotalCash"] = 1234;
        save["ints"]["1"] = 1;
        save["ints"]["SelectedWeapon"] = 1;
        json campaign = json::parse(save["strings"]["SaveMapData"].get<std::string>());
        json& missions = campaign["Maps"][0]["MissionGroups"][0]["Missions"];
        missions[0]["Completed"] = "true";
        missions[1]["unlock"] = "true";
        save["strings"]["SaveMapData"] = campaign.dump();
        spoilt = save.dump(2);
        const size_t at = spoilt.find(GetParam().from);
        ASSERT_NE(at, std::string::npos) << spoilt;
        spoilt.replace(at, GetParam().from.size(), GetParam().to);
        std::ofstream(data / "prefs.json") << spoilt;
    }
    void TearDown() override { fs::remove_all(data); }

    SniperProcess Start() const {
        // 4 s: past the splash, the menu scene up and its first-run checks done.
        return SniperProcess::Run("--headless --frames 240 --content '" + kContent.string() +
                                  "' --data-dir '" + data.string() + "'");
    }
    std::vector<fs::path> KeptAside() const {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().filename().string().starts_with("prefs.json.corrupt-"))
                kept.push_back(entry.path());
        return kept;
    }

    fs::path data;
    std::string spoilt;  // the save as the player's disk holds it
};

// A start with a spoilt entry, then one that only starts and quits: every good entry is
// still on disk (no second welcome gift, no reset of the campaign) and the original is
// kept aside once.
TEST_P(SpoiltSaveRunTest, TwoRunsKeepEveryGoodEntry) {
    const SniperProcess first = Start();
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("kept the file as"), std::string::npos) << first.output;
    const SniperProcess second = Start();
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(second.output.find("Saved preferences"), std::string::npos) << second.output;

    const json saved = json::parse(std::ifstream(data / "prefs.json"));
    const json& ints = saved["ints"];
    EXPECT_EQ(ints.value("TotalCash", 0), 1234) << "no second welcome gift";
    EXPECT_EQ(ints.value("1", 0), 1) << "the bought character";
    EXPECT_EQ(ints.value("SelectedWeapon", 0), 1);
    EXPECT_EQ(ints.value("FirstRun", 0), 1);
    const json campaign = json::parse(saved["strings"].value("SaveMapData", "{}"));
    const json& missions = campaign["Maps"][0]["MissionGroups"][0]["Missions"];
    EXPECT_EQ(missions[0]["Completed"], "true") << campaign;
    EXPECT_EQ(missions[1]["unlock"], "true") << campaign;
    EXPECT_TRUE(saved["strings"].contains("SaveWeaponsData"));

    const std::vector<fs::path> kept = KeptAside();
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream original(kept[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(original), {}), spoilt);
}

INSTANTIATE_TEST_SUITE_P(
    Host, SpoiltSaveRunTest,
    testing::Values(RunCase{"TextForANumber", R"("MusicHandler": 1)", R"("MusicHandler": "1")"},
                    RunCase{"BeyondADouble", R"("TotalGold": 800)", R"("TotalGold": 1e309)"},
                    RunCase{"SectionTwice", R"("strings": {)", R"("ints": {"GameRated": 1}, "strings": {)"}),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

}  // namespace
