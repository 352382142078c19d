#pragma once
#include <memory>
#include <vector>

#include "campaign/EventHandlerMaps.h"
#include "campaign/MapsData.h"
#include "frontend/ScreenManager.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"

// A campaign tree of the given shape: shape[i][j] = number of missions of group j of
// region i. Names and Ids as authored content would give them; rewards rise with k.
inline std::shared_ptr<MapsData> MakeTree(const std::vector<std::vector<int>>& shape) {
    auto tree = std::make_shared<MapsData>();
    for (size_t i = 0; i < shape.size(); ++i) {
        Maps& region = tree->maps.emplace_back();
        region.name = "Authored region " + std::to_string(i);
        region.Id = static_cast<int32_t>(i);
        for (size_t j = 0; j < shape[i].size(); ++j) {
            MissionGroups& group = region.missionGroups.emplace_back();
            group.name = "Group " + std::to_string(i) + "." + std::to_string(j);
            group.Id = static_cast<int32_t>(j);
            for (int k = 0; k < shape[i][j]; ++k) {
                Missions& m = group.missions.emplace_back();
                m.name = "Authored mission " + std::to_string(k);
                m.Id = k;
                m.rewardCash = 100 * (k + 1);
                m.rewardLevelReplay = 40 * (k + 1);
                m.missionSummary = std::to_string(k + 2) + " zombies in one wave";
            }
        }
    }
    return tree;
}

// The kept managers' object: the ScreenManager with the navigator beside it.
class CampaignTest : public ::testing::Test {
protected:
    EventHandlerMaps* MakeNavigator(std::shared_ptr<MapsData> tree) {
        GameObject* go = GameObject::Create("MainScripts");
        go->SetActive(false);  // set the authored fields before the creation step runs
        go->AddComponent<ScreenManager>();
        EventHandlerMaps* n = go->AddComponent<EventHandlerMaps>();
        n->mapsData.name = "CampaignMaps";
        n->mapsData.data = std::move(tree);
        go->SetActive(true);
        return n;
    }

    Engine engine;
};
