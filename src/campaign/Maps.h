#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "campaign/MissionGroups.h"
#include "platform/engine/Fields.h"

// A region of the campaign. Id is its position in the campaign; Play is offered only in
// an unlocked region.
struct Maps {
    std::string name;
    int32_t Id = 0;
    bool unlock = false;
    bool selected = false;   // saved; not otherwise used
    bool Completed = false;  // saved; never set by play
    std::vector<MissionGroups> missionGroups;

    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("Id", Id);
        v.Field("unlock", unlock);
        v.Field("selected", selected);
        v.Field("Completed", Completed);
        v.Field("missionGroups", missionGroups);
    }
};
