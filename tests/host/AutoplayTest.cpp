#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "platform/prefs/PreferenceStore.h"
#include "support/SniperProcess.h"

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;  // the report's keys in their written order

namespace {

const fs::path kContent = fs::path(SNIPER_TEST_FIXTURES) / "../../content";

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    // With exceptions off, an absent or malformed file gives a discarded value. Tests can check
    // for that with is_object() and show the run's output instead of stopping on a throw.
    return json::parse(in, nullptr, false);
}

// The first component of `type` anywhere under `node`, or null.
json FindComponent(const json& node, const std::string& type) {
    // A node is tested before its children, so the outermost match in document order wins. Scalars
    // end the recursion.
    if (node.is_object() && node.value("type", "") == type) return node;
    if (node.is_structured())
        for (const json& child : node)
            if (json found = FindComponent(child, type); !found.is_null()) return found;
    return nullptr;
}

// The bot run as the player's command line runs it, from an empty data folder.
class AutoplayRun : public testing::Test {
protected:
    AutoplayRun() {
        root = fs::path(testing::TempDir()) / ("sniper-autoplay-" + std::to_string(::getpid()) + "-" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        // The report's folder must exist before the run, or the flag is refused. The data folder
        // below it is left uncreated, so the first run starts as a fresh install.
        fs::create_directories(root);
    }
    ~AutoplayRun() override { fs::remove_all(root); }

    // The fixed seed keeps runs comparable. Both the report and data paths stay the same from call
    // to call, so read a report before calling Play again if it is still needed.
    SniperProcess Play(const std::string& extra) {
        return SniperProcess::Run("--headless --autoplay --seed 1 --content '" + kContent.string() +
                                  "' --data-dir '" + (root / "data").string() + "' --autoplay-report '" +
                                  (root / "report.json").string() + "' " + extra);
    }
    json Report() { return ReadJson(root / "report.json"); }
    PreferenceStore Saved() { return PreferenceStore::Open(root / "data"); }

    // (region, group, mission) of every try won, in play order.
    static std::vector<std::tuple<int, int, int>> Wins(const json& report) {
        // Lost tries are skipped, so a mission won on its second try appears once.
        std::vector<std::tuple<int, int, int>> out;
        for (const json& t : report["missions"])
            if (t["result"] == "won") out.emplace_back(t["region"], t["group"], t["mission"]);
        return out;
    }
    // Coins earned minus coins spent over every try.
    static int CoinBalance(const json& report) {
        // Lost tries count too, since coins can be spent before them. The welcome gift is not
        // included, so callers add it themselves.
        int sum = 0;
        for (const json& t : report["missions"])
            sum += t["coinsEarned"].get<int>() - t["coinsSpent"].get<int>();
        return sum;
    }
    // The Completed flags of region 0, group 0, as saved.
    static std::vector<std::string> FirstGroupCompleted(const PreferenceStore& store) {
        // The map data is a JSON document stored as a string inside one preference, so it needs a
        // parse of its own. If that fails the list is empty and the comparison in the test fails.
        const json saved = json::parse(store.GetString("SaveMapData"), nullptr, false);
        std::vector<std::string> out;
        if (saved.is_discarded()) return out;
        // The flags are saved as the strings "true" and "false", not as JSON booleans.
        for (const json& m : saved["Maps"][0]["MissionGroups"][0]["Missions"]) out.push_back(m["Completed"]);
        return out;
    }

    fs::path root;
};

TEST_F(AutoplayRun, ThreeMissionsFromAFreshInstallAreSavedPaidAndEquippedAndASecondRunGoesOn) {
    const int welcome = FindComponent(ReadJson(kContent / "scenes/Menu.json"), "WelcomeGift")["coins"];
    // The bot's first purchase: the cheapest rifle that hits harder than the first one.
    const json categories = ReadJson(kContent / "assets/Weapons.json")["weaponsData"];
    const json& first0 = categories[0]["weaponsList"][0];
    int nextCat = -1, nextList = -1;
    for (size_t c = 0; c < categories.size(); ++c)
        for (size_t w = 0; w < categories[c]["weaponsList"].size(); ++w) {
            const json& weapon = categories[c]["weaponsList"][w];
            if (weapon["Range"] < 150 || weapon["Damage"] <= first0["Damage"]) continue;
            if (nextCat < 0 || weapon["Price"] < categories[nextCat]["weaponsList"][nextList]["Price"])
                nextCat = static_cast<int>(c), nextList = static_cast<int>(w);
        }
    ASSERT_GE(nextCat, 0);
    const json& nextRifle = categories[nextCat]["weaponsList"][nextList];
    ASSERT_LE(nextRifle["Price"].get<int>(), welcome) << "the welcome gift buys the first better rifle";

    const SniperProcess first = Play("--missions 3");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const json report = Report();
    ASSERT_TRUE(report.is_object()) << first.output;
    using Won = std::vector<std::tuple<int, int, int>>;
    EXPECT_EQ(Wins(report), (Won{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}));
    EXPECT_EQ(report["completed"], false);
    std::vector<std::string> keys;
    for (const auto& [key, value] : report["missions"][0].items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"region", "group", "mission", "result", "tries", "gameSeconds",
                                              "shots", "hits", "headShots", "damageTaken", "coinsEarned",
                                              "coinsSpent", "rifle", "purchases"}));
    EXPECT_EQ(report["missions"][0]["purchases"], json::array({nextRifle["name"]}));
    EXPECT_EQ(report["missions"][0]["rifle"], nextRifle["name"]) << "the bought rifle is the one played";
    EXPECT_EQ(report["missions"][1]["purchases"], json::array());
    EXPECT_GT(report["gameSeconds"].get<double>(), 0);
    EXPECT_GT(report["peakRssKiB"].get<long>(), 0);
    EXPECT_NE(first.output.find("autoplay: region 0 group 0 mission 2 "), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("game s per wall s"), std::string::npos) << first.output;
    size_t steps = 0;
    for (size_t at = first.output.find("Update Click"); at != std::string::npos;
         at = first.output.find("Update Click", at + 1))
        ++steps;
    EXPECT_EQ(steps, 6u) << "each tutorial step once";
    {
        const PreferenceStore store = Saved();
        using Flags = std::vector<std::string>;
        EXPECT_EQ(FirstGroupCompleted(store), (Flags{"true", "true", "true", "false", "false"}));
        EXPECT_EQ(store.GetInt("TotalCash"), welcome + CoinBalance(report));
        // The coins go to the rifle; no character is worth the next rifle's price yet.
        EXPECT_EQ(store.GetInt("SelectedWeapon"), 0);
        EXPECT_EQ(store.GetInt("CurrentWeaponCat"), nextCat);
        EXPECT_EQ(store.GetInt("CurrentWeaponList"), nextList);
        // The first mission's controls tutorial was played to its last step.
        EXPECT_EQ(store.GetInt("TutorialDone"), 1);
    }

    const int coinsAfterFirst = Saved().GetInt("TotalCash");
    const SniperProcess second = Play("--missions 1");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const json next = Report();
    EXPECT_EQ(Wins(next), (Won{{0, 0, 3}})) << "on from where the first run stopped";
    const PreferenceStore store = Saved();
    EXPECT_EQ(FirstGroupCompleted(store),
              (std::vector<std::string>{"true", "true", "true", "true", "false"}));
    EXPECT_EQ(store.GetInt("TotalCash"), coinsAfterFirst + CoinBalance(next));
}

// A thrifty player's shopping, through the store's buttons: the next rifle, then the next
// sight for it, then a character only with the next rifle's price still in hand. Here
// the coins reach exactly: the TEMPEST after the RANGER, its red dot, and MARKSMAN, with
// the HAWK's price kept.
TEST_F(AutoplayRun, SpareCoinsBuyTheNextRifleItsSightThenACharacterKeepingTheNextRiflesPrice) {
    ASSERT_EQ(Play("--missions 1").exitCode, 0);
    ASSERT_EQ(Saved().GetInt("CurrentWeaponList"), 1) << "the RANGER, bought with the welcome gift";
    const json characters = ReadJson(kContent / "assets/Characters.json")["characters"];
    const json assault = ReadJson(kContent / "assets/Weapons.json")["weaponsData"][0]["weaponsList"];
    const json sniper = ReadJson(kContent / "assets/Weapons.json")["weaponsData"][1]["weaponsList"];
    const json tempest =
        FindComponent(ReadJson(kContent / "templates/Gun_Tempest.json"), "mu_WeaponCustomization");
    const int redDot = tempest["weaponCustomization"][1]["weaponCustomizationDetail"][1]["price"];
    const int spent = assault[2]["Price"].get<int>() + redDot + characters[1]["price"].get<int>();
    {
        PreferenceStore store = Saved();
        store.SetInt("TotalCash", spent + sniper[0]["Price"].get<int>());
        store.Flush();
    }

    // Whether the mission after the purchases is won is the levels' business here.
    const SniperProcess run = Play("--missions 1");
    const json report = Report();
    ASSERT_FALSE(report["missions"].empty()) << run.output;
    const json& first = report["missions"][0];
    EXPECT_EQ(first["purchases"], json::array({"TEMPEST", "TEMPEST Red dot", "character MARKSMAN"}));
    EXPECT_EQ(first["coinsSpent"], spent);
    EXPECT_EQ(first["rifle"], "TEMPEST");
    const PreferenceStore store = Saved();
    EXPECT_EQ(store.GetInt("SelectedWeapon"), 1);
    EXPECT_EQ(store.GetInt("CurrentWeaponCat"), 0);
    EXPECT_EQ(store.GetInt("CurrentWeaponList"), 2);
    EXPECT_EQ(store.GetInt("Selected02Sight11"), 1) << "the red dot is on the TEMPEST";
}

// A player who never buys passes the store by: the welcome gift stays in hand and the
// starting rifle goes into the mission.
TEST_F(AutoplayRun, APlayerWhoNeverBuysKeepsTheWelcomeGiftAndTheStartingRifle) {
    const SniperProcess run = Play("--missions 1 --autoplay-no-shop");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json report = Report();
    ASSERT_EQ(report["missions"].size(), 1u) << run.output;
    const json& first = report["missions"][0];
    EXPECT_EQ(first["purchases"], json::array());
    EXPECT_EQ(first["coinsSpent"], 0);
    EXPECT_EQ(first["rifle"], "CARBINE");
    const int welcome = FindComponent(ReadJson(kContent / "scenes/Menu.json"), "WelcomeGift")["coins"];
    EXPECT_EQ(Saved().GetInt("TotalCash"), welcome + first["coinsEarned"].get<int>());
}

// An idle player fires no shot and dies of the enemies' blows; a mission it cannot win
// ends the run with the reason. So does a wave level.
TEST_F(AutoplayRun, AnIdlePlayerDiesOfItsWoundsAndEndsTheRunWithExitOneAndTheReason) {
    const double hitPoints =
        FindComponent(ReadJson(kContent / "templates/Player.json"), "PlayerCharacter")["hitPoints"];
    struct Case {
        const char* flags;
        const char* list;
        const char* reason;
    };
    const Case cases[] = {
        {"", "missions",
         "sniper: autoplay: region 0 group 0 mission 0 \"Farmland 1: Barn Watch\" was lost on all 1"},
        {"--autoplay-levels", "levels", "sniper: autoplay: level 0 \"Level 1\" was lost on all 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const SniperProcess idle = Play(std::string("--autoplay-skill 0 --autoplay-tries 1 ") + c.flags);
        EXPECT_EQ(idle.exitCode, 1) << idle.output;
        EXPECT_NE(idle.output.find(c.reason), std::string::npos) << idle.output;
        const json report = Report();
        ASSERT_EQ(report[c.list].size(), 1u) << idle.output;
        const json& t = report[c.list][0];
        EXPECT_EQ(t["result"], "lost");
        EXPECT_EQ(t["shots"], 0);
        EXPECT_GE(t["damageTaken"].get<double>(), hitPoints) << "a death by damage, not the stall watch";
        EXPECT_EQ(report["completed"], false);
    }
}

// With no mission left to play the bot goes back to the main menu and on to the wave
// levels, from the first one; the levels open in turn.
TEST_F(AutoplayRun, OnceTheCampaignIsWonTheBotPlaysTheWaveLevels) {
    {
        PreferenceStore store = Saved();
        json campaign = ReadJson(kContent / "assets/CampaignMaps.json");
        json progress = {{"Maps", json::array()}};
        for (const json& map : campaign["maps"]) {
            json groups = json::array();
            for (const json& group : map["missionGroups"]) {
                json missions = json::array();
                for (size_t m = 0; m < group["missions"].size(); ++m)
                    missions.push_back({{"unlock", "true"}, {"selected", "false"}, {"Completed", "true"}});
                groups.push_back({{"unlock", "true"},
                                  {"selected", "false"},
                                  {"Completed", "true"},
                                  {"Missions", missions}});
            }
            progress["Maps"].push_back({{"unlock", "true"},
                                        {"selected", "false"},
                                        {"Completed", "false"},
                                        {"MissionGroups", groups}});
        }
        store.SetInt("FirstRun", 1);
        store.SetString("SaveMapData", progress.dump());
        store.Flush();
    }
    const SniperProcess run = Play("--missions 2");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("no mission is left to play; on to the wave levels"), std::string::npos)
        << run.output;
    const json report = Report();
    EXPECT_TRUE(report["missions"].empty()) << run.output;
    ASSERT_EQ(report["levels"].size(), 2u) << run.output;
    EXPECT_EQ(report["levels"][0]["level"], "Level 1");
    EXPECT_EQ(report["levels"][1]["index"], 1);
    EXPECT_EQ(report["levels"][1]["result"], "won");
    EXPECT_EQ(Saved().GetInt("Level2"), 1);
}

// The characters' state trace only reports: the same seed plays the same missions with it
// on, and every enemy's changes are told as they happen.
TEST_F(AutoplayRun, TheAiTraceTellsTheEnemiesStatesAndChangesNoResult) {
    ASSERT_EQ(Play("--missions 2").exitCode, 0);
    const json plain = Report();
    fs::remove_all(root / "data");
    const SniperProcess traced = Play("--missions 2 --trace-ai");
    ASSERT_EQ(traced.exitCode, 0) << traced.output;
    const json report = Report();
    ASSERT_EQ(report["missions"].size(), plain["missions"].size());
    for (size_t i = 0; i < plain["missions"].size(); ++i)
        for (const char* key :
             {"result", "tries", "gameSeconds", "shots", "hits", "headShots", "damageTaken"})
            EXPECT_EQ(report["missions"][i][key], plain["missions"][i][key]) << "try " << i << " " << key;
    const std::regex hunt("\\nai [0-9]+\\.[0-9] 'Walker1' #[0-9]+ spawn -> hunt\\n");
    const std::regex death("\\nai [0-9]+\\.[0-9] 'Walker1' #[0-9]+ hunt -> dead \\(died\\)\\n");
    EXPECT_TRUE(std::regex_search(traced.output, hunt)) << traced.output;
    EXPECT_TRUE(std::regex_search(traced.output, death)) << traced.output;
}

TEST_F(AutoplayRun, AReportInAMissingFolderIsABadValueBeforeAnythingRuns) {
    // Play is not used because it always passes a report path in a folder that exists.
    const SniperProcess run = SniperProcess::Run(
        "--headless --autoplay --content '" + kContent.string() + "' --data-dir '" +
        (root / "data").string() + "' --autoplay-report '" + (root / "no/such/r.json").string() + "'");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("--autoplay-report"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("autoplay summary"), std::string::npos) << "nothing was played";
}

}  // namespace
