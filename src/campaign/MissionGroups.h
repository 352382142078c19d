#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "campaign/Missions.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Picture.h"
#include "platform/engine/Ref.h"

class GameObject;

// A mission group of a region: its button picture, the 3D content all its missions are
// played in, and the missions. Id is the group's position in its region.
struct MissionGroups {
    std::string name;
    int32_t Id = 0;
    bool unlock = false;     // saved; no screen reads it
    bool selected = false;   // saved
    bool Completed = false;  // saved; read by the first-incomplete region search, never set by play
    std::shared_ptr<Picture> spriteMissionGroup;  // shown on the group's button
    Ref<GameObject> missionsTemplate;             // the missions' content, spawned in a mission
    std::vector<Missions> missions;

    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("Id", Id);
        v.Field("unlock", unlock);
        v.Field("selected", selected);
        v.Field("Completed", Completed);
        v.Field("spriteMissionGroup", spriteMissionGroup);
        v.Field("missionsTemplate", missionsTemplate);
        v.Field("missions", missions);
    }
};
