/*
 * Keeps a group of characters topped up from one template. SpawnNpc makes each copy, counts it
 * towards the total and lists its brain as alive; OnStart calls it for the first group. RemoveNpc
 * takes a brain off the list and schedules the refill, which goes through SpawnNpc again, so the
 * total holds for first and later copies alike.
 */
#include "platform/fps/NpcSpawner.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fps/NpcBrain.h"
#include "platform/fps/WaypointGroup.h"

SNIPER_COMPONENT(NpcSpawner)

void NpcSpawner::Fields(FieldVisitor& v) {
    v.Field("npcTemplate", npcTemplate);
    v.Field("waypointGroup", waypointGroup);
    v.Field("firstWaypoint", firstWaypoint);
    v.Field("huntPlayer", huntPlayer);
    v.Field("maxAlive", maxAlive);
    v.Field("totalToSpawn", totalToSpawn);
    v.Field("respawnDelay", respawnDelay);
    v.Field("spawnOnStart", spawnOnStart);
}

void NpcSpawner::OnCreate() {
    if (!npcTemplate) Log::Warning("NpcSpawner on '" + gameObject()->name + "' has no npcTemplate: set one.");
}

void NpcSpawner::OnStart() {
    if (!spawnOnStart) return;
    // With maxAlive 5 and totalToSpawn 3, the fourth call returns null and ends the loop.
    for (int32_t i = 0; i < maxAlive; ++i)
        if (!SpawnNpc()) break;
}

GameObject* NpcSpawner::SpawnNpc() {
    if (!npcTemplate || !CanSpawnMore()) return nullptr;
    // The copy is made under an inactive holder so that its fields are set before it
    // is enabled: a character that is enabled unspawned runs its own spawn routine.
    if (!holder_) {
        holder_ = Ref<GameObject>(GameObject::Create(gameObject()->name + " (spawning)", &transform()));
        holder_->SetActive(false);
    }
    GameObject* npc = GameObject::Spawn(*npcTemplate, transform().position(), transform().rotation(),
                                        &holder_->transform());
    NpcBrain* brain = npc->GetComponent<NpcBrain>();
    // Must come before SetParent, which takes the copy out from under the inactive holder and so
    // lets it become active.
    if (brain) brain->OnSpawned(*this, waypointGroup.Get(), firstWaypoint, huntPlayer);
    npc->transform().SetParent(nullptr, true);
    ++spawned_;
    if (brain) {
        alive_.emplace_back(&brain->BrainComponent());
        brain->StartSpawnRoutine();
    }
    return npc;
}

void NpcSpawner::RemoveNpc(const NpcBrain& npc) {
    const Component* c = &const_cast<NpcBrain&>(npc).BrainComponent();
    // Also drops brains whose component is already gone, so they don't take up a place.
    std::erase_if(alive_, [&](const Ref<Component>& r) { return !r || r.Get() == c; });
    if (CanSpawnMore() && static_cast<int32_t>(alive_.size()) < maxAlive)
        Invoke("SpawnNpc", respawnDelay, [this] {
            // The numbers are checked afresh after the delay. If two of three died meanwhile, this
            // call makes both, and another one still pending finds no gap.
            while (static_cast<int32_t>(alive_.size()) < maxAlive && SpawnNpc()) {
            }
        });
}
