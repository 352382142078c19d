#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Fields.h"

// One mission of a mission group. Only unlock, selected and Completed are saved; the
// rest is authored. Id is the mission's position in its group and serves as the level
// index inside the group's content.
struct Missions {
    std::string name;
    int32_t Id = 0;
    bool unlock = false;
    bool selected = false;
    bool Completed = false;  // set when the mission is won
    std::string missionHeader;
    std::string Description;
    std::string missionObjective;  // shown when the mission starts
    std::string missionSummary;    // one line for the mission selection: who comes, how many waves
    int32_t target = 1;
    bool showTime = false;
    float time = 0;                 // seconds
    int32_t rewardCash = 0;         // coins for the first win
    int32_t rewardGold = 0;         // authored gold reward
    int32_t rewardLevelReplay = 0;  // shown instead of rewardCash once completed

    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("Id", Id);
        v.Field("unlock", unlock);
        v.Field("selected", selected);
        v.Field("Completed", Completed);
        v.Field("missionHeader", missionHeader);
        v.Field("Description", Description);
        v.Field("missionObjective", missionObjective);
        v.Field("missionSummary", missionSummary);
        v.Field("target", target);
        v.Field("showTime", showTime);
        v.Field("time", time);
        v.Field("rewardCash", rewardCash);
        v.Field("rewardGold", rewardGold);
        v.Field("rewardLevelReplay", rewardLevelReplay);
    }
};
