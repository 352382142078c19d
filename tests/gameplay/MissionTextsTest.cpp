#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "gameplay/LevelManager.h"
#include "gameplay/SpawnNPC.h"
#include "platform/content/ContentFolder.h"
#include "platform/engine/Engine.h"
#include "platform/fps/NpcSpawner.h"
#include "platform/prefs/Preferences.h"
#include "support/ShippedContent.h"

namespace {

using MissionTextsTest = ShippedContent;

// The role a template plays: its name without the tier digit ("Rifleman2" -> "Rifleman").
std::string RoleOf(const GameObject* role) {
    // A null template gives an empty role. The cast is needed because isdigit is undefined for
    // negative char values.
    std::string name = role ? role->name : "";
    while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
    return name;
}

// Builds the phrase to look for: 1 and "Rifleman" give "1 rifleman", 3 give "3 riflemen". For
// counts other than one, a role absent from the table makes at() throw and the test fail, so a new
// role needs its plural here.
std::string Counted(int count, const std::string& role) {
    static const std::map<std::string, std::string> plural{{"Walker", "walkers"},
                                                           {"Runner", "runners"},
                                                           {"Brute", "brutes"},
                                                           {"Rifleman", "riflemen"},
                                                           {"Marksman", "marksmen"}};
    std::string label = role;
    label[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(label[0])));
    return std::to_string(count) + " " + (count == 1 ? label : plural.at(role));
}

// Each mission's objective names what its level holds: the enemies by role, the number
// of waves and the reinforcements; its target is the number of kills that wins it, and its
// one-line summary counts zombies and gunmen.
TEST_F(MissionTextsTest, EveryObjectiveTellsTheEnemiesAndWavesItsLevelHolds) {
    std::ifstream in(kContent / "assets" / "CampaignMaps.json");
    const nlohmann::json campaign = nlohmann::json::parse(in);
    int group = 0;
    for (const auto& region : campaign["maps"])
        for (const auto& g : region["missionGroups"]) {
            const LevelManager* director =
                engine.Template("MissionGroup" + std::to_string(group++))->GetComponent<LevelManager>();
            ASSERT_NE(director, nullptr);
            for (const auto& mission : g["missions"]) {
                const std::string objective = mission["missionObjective"];
                SCOPED_TRACE(objective);
                const LevelsHandler& level = director->levels.at(mission["Id"].get<size_t>());
                std::map<std::string, int> placed;
                int reinforcements = 0, kills = 0;
                for (const Wave& wave : level.waves) {
                    kills += static_cast<int>(wave.size());
                    for (const Ref<GameObject>& point : wave.enemies) {
                        if (const auto* one = point->GetComponent<SpawnNPC>())
                            ++placed[RoleOf(one->npcObj.Get())];
                        const auto* spawner = point->GetComponent<NpcSpawner>();
                        if (!spawner) continue;
                        if (spawner->huntPlayer)
                            ++reinforcements;  // listed once per walker it makes
                        else
                            ++placed[RoleOf(spawner->npcTemplate.Get())];
                    }
                }
                // Placed enemies are named as a list, so a count may come after "and" or a comma.
                for (const auto& [role, count] : placed) {
                    EXPECT_NE(objective.find(Counted(count, role)), std::string::npos)
                        << Counted(count, role);
                }
                // ...and no role the level does not hold (walkers come in every mission).
                for (const auto& [role, stem] :
                     {std::pair{"Runner", "runner"}, std::pair{"Brute", "brute"},
                      std::pair{"Rifleman", "rifle"}, std::pair{"Marksman", "marksm"}}) {
                    if (placed.count(role)) continue;
                    EXPECT_EQ(objective.find(stem), std::string::npos) << role;
                }
                const size_t waves = level.waves.size();
                EXPECT_NE(
                    objective.find(waves == 1 ? "in one wave" : "in " + std::to_string(waves) + " waves"),
                    std::string::npos);
                EXPECT_EQ(objective.find("reinforcements") != std::string::npos, reinforcements > 0);
                if (reinforcements > 0) {
                    EXPECT_NE(objective.find(std::to_string(reinforcements) + " more walkers"),
                              std::string::npos);
                }
                EXPECT_EQ(mission["target"].get<int>(), kills);
                // The mission selection's line counts the zombies (reinforcements too) and
                // the gunmen.
                int zombies = reinforcements, gunmen = 0;
                for (const auto& [role, count] : placed)
                    (role == "Rifleman" || role == "Marksman" ? gunmen : zombies) += count;
                std::string summary = std::to_string(zombies) + " zombies";
                if (gunmen > 0)
                    summary += " and " + std::to_string(gunmen) + (gunmen == 1 ? " gunman" : " gunmen");
                summary += waves == 1 ? " in one wave" : " in " + std::to_string(waves) + " waves";
                EXPECT_EQ(mission["missionSummary"], summary);
            }
        }
}

}  // namespace
