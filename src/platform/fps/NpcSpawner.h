#pragma once
#include <vector>

#include "platform/engine/Component.h"

class NpcBrain;
class WaypointGroup;

// Creates characters from a template at its own position: `maxAlive` at once when the
// scene starts, and a new one `respawnDelay` seconds after each death until
// `totalToSpawn` have been made (0: no limit). Each character is told its route, first
// waypoint and whether it hunts before it becomes active.
class NpcSpawner : public Component {
public:
    Ref<GameObject> npcTemplate;
    Ref<WaypointGroup> waypointGroup;  // optional patrol route for the characters
    int32_t firstWaypoint = 1;         // one-based
    bool huntPlayer = false;
    int32_t maxAlive = 1;
    int32_t totalToSpawn = 0;
    float respawnDelay = 3;  // seconds
    bool spawnOnStart = true;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;

    // Makes one character now; null without a template or once the total is reached.
    GameObject* SpawnNpc();
    // Called by the damage component when a character of this spawner dies.
    void RemoveNpc(const NpcBrain& npc);

    size_t aliveCount() const { return alive_.size(); }
    int32_t spawnedCount() const { return spawned_; }

private:
    bool CanSpawnMore() const { return totalToSpawn <= 0 || spawned_ < totalToSpawn; }

    std::vector<Ref<Component>> alive_;  // brains of the living characters
    int32_t spawned_ = 0;
    Ref<GameObject> holder_;  // inactive parent where copies are prepared
};
