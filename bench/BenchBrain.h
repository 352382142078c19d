#pragma once
#include "platform/engine/Component.h"
#include "platform/fps/NpcBrain.h"

// The least a character's brain can be: a faction and an eye height. It keeps the last
// character the registry chose for it, so a workload can count the hostiles found.
class BenchBrain : public Component, public NpcBrain {
public:
    int faction = 2;
    NpcBrain* chosen = nullptr;
    Component& BrainComponent() override { return *this; }
    int Faction() const override { return faction; }
    float EyeHeight() const override { return 1.6f; }
    bool IsHunter() const override { return false; }
    float SneakRangeMod() const override { return 0.4f; }
    bool HasHeardPlayer() const override { return false; }
    bool IsDamaged() const override { return false; }
    bool IgnoresFriendlyFire() const override { return false; }
    bool IsPlayerBehind() const override { return false; }
    bool WasSpawned() const override { return false; }
    bool RecyclesOnDeath() const override { return false; }
    Vec3 LastVisibleTargetPosition() const override { return {}; }
    uint32_t SearchMask() const override { return ~0u; }
    NpcSpawner* Spawner() const override { return nullptr; }
    void SetTarget(Transform*, NpcBrain* brain, float) override { chosen = brain; }
    void SetLastVisibleTargetPosition(Vec3) override {}
    void SetAttackedTime(float) override {}
    void SetPlayerAttacked() override {}
    void SetDamaged() override {}
    void OnSpawned(NpcSpawner&, WaypointGroup*, int, bool) override {}
    void StartSpawnRoutine() override {}
};
