#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "campaign/EventHandlerMaps.h"
#include "host/headless/AutoplayBot.h"
#include "host/headless/HeadlessRunner.h"
#include "support/MissionBoot.h"

namespace {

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
    std::ifstream in(std::string(SNIPER_TEST_FIXTURES) + "/../../content/assets/CampaignMaps.json");
    const nlohmann::json campaign = nlohmann::json::parse(in, nullptr, false);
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

// A fresh install whose campaign has every mission before the one under test completed
// (and its region open), so the bot's first choice on the mission selection is that one.
class AutoplayMissions : public MissionBoot, public testing::WithParamInterface<MissionCase> {
protected:
    static constexpr int64_t kFrameLimit = 30 * 60 * 60;  // half an hour of game time

    void SetUp() override { BootToMenu(); }

    void CompleteMissionsBefore(const MissionCase& c) {
        EventHandlerMaps* navigator = FindObjectOfType<EventHandlerMaps>();
        ASSERT_TRUE(navigator && navigator->mapsData);
        for (Maps& map : navigator->mapsData->maps)
            for (MissionGroups& group : map.missionGroups)
                for (Missions& mission : group.missions) {
                    if (map.Id == c.region && group.Id == c.group && mission.Id == c.mission) {
                        map.unlock = true;
                        return;
                    }
                    mission.Completed = true;
                }
        FAIL() << "no such mission in the campaign";
    }
};

// Off until the levels let every mission be won: on the levels of today 7 missions stall
// at once (enemies that no ray from the post reaches) and 12 more with a late start.
TEST_P(AutoplayMissions, TheBotWinsTheMissionThroughTheInputLayer) {
    ASSERT_FALSE(HasFatalFailure());
    const MissionCase& c = GetParam();
    CompleteMissionsBefore(c);
    ASSERT_FALSE(HasFatalFailure());
    AutoplayBot::Settings settings;
    settings.missions = 1;
    settings.lateStart = c.lateStart;
    settings.seed = 1;
    AutoplayBot bot(settings, app.engine());
    HeadlessRunner::Run(app.engine(), kFrameLimit, nullptr, &bot);
    EXPECT_EQ(bot.BeforeFrame(), AutoplayBot::Status::Finished) << bot.failure();
    ASSERT_FALSE(bot.report().tries().empty()) << bot.failure();
    const AutoplayTry& last = bot.report().tries().back();
    EXPECT_EQ(std::tie(last.region, last.group, last.mission), std::tie(c.region, c.group, c.mission));
    EXPECT_TRUE(last.won) << AutoplayReport::Line(last);
}

INSTANTIATE_TEST_SUITE_P(Shipped, AutoplayMissions, testing::ValuesIn(ShippedMissions()), CaseName);

}  // namespace
