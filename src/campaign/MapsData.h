#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "campaign/Maps.h"
#include "platform/engine/Fields.h"

// The campaign tree (content/assets/CampaignMaps.json, type "MapsData"), shared by every
// holder for the whole run. Its shape is fixed once loaded: the navigator keeps pointers
// to its records. Only the three flags of each node are saved, under "SaveMapData":
//
//   {"Maps":[ {"unlock":"true", "selected":"true", "Completed":"false", "MissionGroups":[
//     {"unlock":..., "selected":..., "Completed":..., "Missions":[ {"unlock":..., "selected":...,
//     "Completed":...}, ... ]} ]} ]}
//
// on one line: members joined by ", ", arrays as "[ " ... " ]" (empty: "[  ]"), every flag
// the string "true" or "false". Existing saves depend on this exact form.
struct MapsData {
    std::vector<Maps> maps;

    void Fields(FieldVisitor& v) { v.Field("maps", maps); }

    // The records of the tree by Id (a record's position in its list). An Id outside the
    // tree, or under a region or group that is not there, gives null.
    Maps* Region(int32_t region);
    MissionGroups* Group(int32_t region, int32_t group);
    Missions* Mission(int32_t region, int32_t group, int32_t mission);

    // The saved-progress text of the current flags.
    std::string ProgressText() const;
    // Logs the progress text and stores it under "SaveMapData".
    void SaveGame() const;
    // First-run state: every node locked and unselected, missions not completed, then the
    // first region, its first group and that group's first mission unlocked and selected.
    // Names stay as authored, so the first run shows what every later one shows.
    void ResetData();

    // The mission whose win opens region `region`: the last mission of the region before
    // it (of its last group holding any). Null for the first region, or when the region
    // before holds no mission.
    const Missions* Opener(int32_t region) const;
    // What follows from the missions won: a group whose last mission is completed is
    // completed, and a region whose opener is completed opens (with its first group and
    // mission, as the first region is opened). Returns the regions it opened.
    std::vector<const Maps*> FollowCompletions();
};
