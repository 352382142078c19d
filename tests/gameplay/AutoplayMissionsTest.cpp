#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "ai/AI.h"
#include "campaign/EventHandlerMaps.h"
#include "core/GlobalValue.h"
#include "host/headless/AutoplayBot.h"
#include "host/headless/HeadlessRunner.h"
#include "support/MissionBoot.h"

namespace {

const std::string kContent = std::string(SNIPER_TEST_FIXTURES) + "/../../content";

nlohmann::json ReadContent(const std::string& file) {
    std::ifstream in(kContent + "/" + file);
    return nlohmann::json::parse(in, nullptr, false);
}

struct MissionCase {
    int region, group, mission;
    double lateStart;  // seconds after the first wave before the bot acts
};

void PrintTo(const MissionCase& c, std::ostream* out) {
    *out << "region " << c.region << " group " << c.group << " mission " << c.mission << " late "
         << c.lateStart;
}

// Every shipped mission, once with the bot at once and once starting 20 s late.
std::vector<MissionCase> ShippedMissions() {
    const nlohmann::json campaign = ReadContent("assets/CampaignMaps.json");
    std::vector<MissionCase> out;
    if (!campaign.is_object()) return out;
    for (double late : {0.0, 20.0})
        for (const auto& map : campaign["maps"])
            for (const auto& group : map["missionGroups"])
                for (const auto& mission : group["missions"])
                    out.push_back({map["Id"], group["Id"], mission["Id"], late});
    return out;
}

std::string CaseName(const testing::TestParamInfo<MissionCase>& info) {
    const MissionCase& c = info.param;
    return "Region" + std::to_string(c.region) + "Group" + std::to_string(c.group) + "Mission" +
           std::to_string(c.mission) + (c.lateStart > 0 ? "Late" : "");
}

class AutoplaySweep : public MissionBoot {
protected:
    static constexpr int64_t kFrameLimit = 30 * 60 * 60;  // half an hour of game time

    void SetUp() override { BootToMenu(); }

    // Runs the bot until it stops; its report.
    const AutoplayReport& Play(AutoplayBot& bot) {
        HeadlessRunner::Run(app.engine(), kFrameLimit, nullptr, &bot);
        EXPECT_EQ(bot.BeforeFrame(), AutoplayBot::Status::Finished) << bot.failure();
        return bot.report();
    }
};

// A fresh install whose campaign has every mission before the one under test completed,
// so the bot's first choice on the mission selection is that one, except in a later
// region: there the win that opens the region is left to the bot, which then reaches
// the region through the mission selection as a player does.
class AutoplayMissions : public AutoplaySweep, public testing::WithParamInterface<MissionCase> {
protected:
    // The mission whose win the bot must earn first, or null.
    const Missions* CompleteMissionsBefore(const MissionCase& c) {
        EventHandlerMaps* navigator = FindObjectOfType<EventHandlerMaps>();
        if (!navigator || !navigator->mapsData) return nullptr;
        const Missions* opener = navigator->mapsData->Opener(c.region);
        for (Maps& map : navigator->mapsData->maps)
            for (MissionGroups& group : map.missionGroups)
                for (Missions& mission : group.missions) {
                    if (map.Id == c.region && group.Id == c.group && mission.Id == c.mission) {
                        EXPECT_EQ(map.unlock, c.region == 0) << "only the first region is open";
                        return opener;
                    }
                    if (&mission != opener) mission.Completed = true;
                }
        ADD_FAILURE() << "no such mission in the campaign";
        return nullptr;
    }
};

TEST_P(AutoplayMissions, TheBotWinsTheMissionThroughTheInputLayer) {
    const MissionCase& c = GetParam();
    const Missions* opener = CompleteMissionsBefore(c);
    ASSERT_FALSE(HasFailure());
    AutoplayBot::Settings settings;
    settings.missions = opener ? 2 : 1;
    settings.lateStart = c.lateStart;
    settings.seed = 1;
    AutoplayBot bot(settings, app.engine());
    const std::vector<AutoplayTry>& tries = Play(bot).tries();
    ASSERT_FALSE(tries.empty()) << bot.failure();
    if (opener) {
        EXPECT_EQ(tries.front().name, opener->missionHeader) << "the region's opener first";
        EXPECT_TRUE(FindObjectOfType<EventHandlerMaps>()->mapsData->Region(c.region)->unlock);
    }
    const AutoplayTry& last = tries.back();
    EXPECT_EQ(std::tie(last.region, last.group, last.mission), std::tie(c.region, c.group, c.mission));
    EXPECT_TRUE(last.won) << AutoplayReport::Line(last);
}

INSTANTIATE_TEST_SUITE_P(Shipped, AutoplayMissions, testing::ValuesIn(ShippedMissions()), CaseName);

// The stand-alone wave levels from a fresh install as a player plays them: the main
// menu's WAVE LEVELS, the level list's first level, then each next one through the
// victory window's NEXT LEVEL, until the last one (the horde) is won and ends the run.
// Played in turn in one run rather than one level a test, as the levels open in turn.
TEST_F(AutoplaySweep, TheBotWinsEveryWaveLevelInTurn) {
#ifdef SNIPER_SANITIZED
    GTEST_SKIP() << "the horde frame by frame is too slow under the sanitizers";
#endif
    const nlohmann::json list = ReadContent("templates/WaveLevelList.json");
    ASSERT_TRUE(list.is_object());
    const nlohmann::json& levels = list["root"]["components"][0]["levels"];
    AutoplayBot::Settings settings;
    settings.levelsOnly = true;
    settings.seed = 1;
    AutoplayBot bot(settings, app.engine());
    std::vector<std::string> won;
    for (const AutoplayTry& t : Play(bot).tries()) {
        EXPECT_GE(t.level, 0) << "no campaign mission: " << AutoplayReport::Line(t);
        if (t.won) won.push_back(t.name);
    }
    std::vector<std::string> names;
    for (const nlohmann::json& level : levels) names.push_back(level["name"]);
    EXPECT_EQ(won, names);
    for (size_t level = 1; level < names.size(); ++level)
        EXPECT_EQ(Preferences::Store().GetInt(GlobalValue::LevelKey(static_cast<int32_t>(level))), 1);
}

// Enemies held where they appear and a player who never fires: nothing moves, and the
// stall watch ends the run, the try on the record as "stalled" rather than lost.
TEST_F(AutoplaySweep, ATryWhereNothingMovesIsReportedAsStalled) {
    AutoplayBot::Settings settings;
    settings.skill = 0;
    settings.seed = 1;
    AutoplayBot bot(settings, app.engine());
    for (int64_t frame = 0; frame < kFrameLimit && bot.BeforeFrame() == AutoplayBot::Status::Running;
         ++frame) {
        for (AI* enemy : FindObjectsOfType<AI>()) enemy->gameObject()->SetActive(false);
        Step();
    }
    EXPECT_EQ(bot.BeforeFrame(), AutoplayBot::Status::Failed);
    EXPECT_NE(bot.failure().find("\"Farmland 1: Barn Watch\" stalled"), std::string::npos) << bot.failure();
    ASSERT_EQ(bot.report().tries().size(), 1u);
    const AutoplayTry& t = bot.report().tries().back();
    EXPECT_TRUE(t.stalled);
    EXPECT_STREQ(AutoplayReport::Result(t), "stalled");
    EXPECT_EQ(t.damageTaken, 0);
    EXPECT_EQ(bot.Finish(std::nullopt, ""), 1);
}

}  // namespace
