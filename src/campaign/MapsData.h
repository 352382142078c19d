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
    // First-run state: every node locked and unselected, missions not completed, regions
    // and missions renamed "Region n" / "Mission n" for this run, then the first region,
    // its first group and that group's first mission unlocked and selected.
    void ResetData();
};
