/*
 * Answers the character interface from public fields and stores or counts what is written to it,
 * so a test sets the fields, runs the framework and reads the result. It takes no decisions of its
 * own. Some setters feed the getters: after SetDamaged, for instance, IsDamaged returns true.
 */
#pragma once
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/fps/NpcBrain.h"

// A character's brain reduced to the fields the framework reads and writes.
class FpsTestBrain : public Component, public NpcBrain {
public:
    int factionNum = 2;
    float eyeHeight = 0.4f;
    bool huntPlayer = false, heardPlayer = false, damaged = false, ignoreFriendlyFire = false;
    bool playerIsBehind = false, spawned = false, recycle = false, playerAttacked = false;
    float sneakRangeMod = 0.4f;
    Vec3 lastVisibleTargetPosition{0, 0, 0};
    // All bits are set, so no layer is excluded unless a test narrows the mask.
    uint32_t searchMask = 0xFFFFFFFFu;
    float attackedTime = -16;
    Transform* target = nullptr;
    NpcBrain* targetBrain = nullptr;
    // Stays at -1 until SetTarget is called, which keeps an unwritten height apart from a real
    // one.
    float targetEyeHeight = -1;
    // Tells "no target was chosen" from "a target was written", which the target pointer alone
    // cannot do if null is written.
    int targetWrites = 0;
    NpcSpawner* spawner = nullptr;
    int spawnRoutineStarts = 0;
    int commands = 0;

    // The interface is not itself a Component, so this is the way from an NpcBrain reference back
    // to the component and its object.
    Component& BrainComponent() override { return *this; }
    int Faction() const override { return factionNum; }
    float EyeHeight() const override { return eyeHeight; }
    bool IsHunter() const override { return huntPlayer; }
    float SneakRangeMod() const override { return sneakRangeMod; }
    bool HasHeardPlayer() const override { return heardPlayer; }
    bool IsDamaged() const override { return damaged; }
    bool IgnoresFriendlyFire() const override { return ignoreFriendlyFire; }
    bool IsPlayerBehind() const override { return playerIsBehind; }
    bool WasSpawned() const override { return spawned; }
    bool RecyclesOnDeath() const override { return recycle; }
    Vec3 LastVisibleTargetPosition() const override { return lastVisibleTargetPosition; }
    uint32_t SearchMask() const override { return searchMask; }
    NpcSpawner* Spawner() const override { return spawner; }

    // The brain may be null while the transform is set, as happens when the player is the target.
    // Both pointers are borrowed and are not cleared when the target is destroyed.
    void SetTarget(Transform* t, NpcBrain* b, float h) override {
        target = t;
        targetBrain = b;
        targetEyeHeight = h;
        ++targetWrites;
    }
    void SetLastVisibleTargetPosition(Vec3 p) override { lastVisibleTargetPosition = p; }
    void SetAttackedTime(float t) override { attackedTime = t; }
    void SetPlayerAttacked() override { playerAttacked = true; }
    void SetDamaged() override { damaged = true; }
    // The waypoint group and the number are ignored. The hunt argument overwrites whatever
    // huntPlayer held before.
    void OnSpawned(NpcSpawner& s, WaypointGroup*, int, bool hunt) override {
        spawner = &s;
        spawned = true;
        huntPlayer = hunt;
    }
    void StartSpawnRoutine() override { ++spawnRoutineStarts; }
    void CommandNPC() override { ++commands; }
};
