#pragma once
#include <cstdint>

#include "platform/math/MathTypes.h"

class Component;
class NpcSpawner;
class Transform;
class WaypointGroup;

// What the framework needs of a character's decision-making component. The game's own
// character component implements it; the registry, damage, attack and spawner
// components read and write the character only through these calls.
class NpcBrain {
public:
    virtual ~NpcBrain() = default;

    // The implementing component: the character counts as dead or gone once it is
    // disabled or destroyed.
    virtual Component& BrainComponent() = 0;

    // --- Read ---
    virtual int Faction() const = 0;
    virtual float EyeHeight() const = 0;  // metres above the character's position
    virtual bool IsHunter() const = 0;    // goes straight for the player
    // Factor on the range at which a crouching player is noticed (prone: 0.75 of it).
    virtual float SneakRangeMod() const = 0;
    virtual bool HasHeardPlayer() const = 0;
    virtual bool IsDamaged() const = 0;  // already turned against an attacker
    virtual bool IgnoresFriendlyFire() const = 0;
    virtual bool IsPlayerBehind() const = 0;   // last sight test found the player behind it
    virtual bool WasSpawned() const = 0;       // created by a spawner
    virtual bool RecyclesOnDeath() const = 0;  // hide the body instead of destroying it
    virtual Vec3 LastVisibleTargetPosition() const = 0;
    virtual uint32_t SearchMask() const = 0;  // layers its sight and shots test
    virtual NpcSpawner* Spawner() const = 0;

    // --- Written by the framework ---
    // A new target: the player's or another character's transform; targetBrain is null
    // while the target is the player. targetEyeHeight is the aim height above it.
    virtual void SetTarget(Transform* target, NpcBrain* targetBrain, float targetEyeHeight) = 0;
    virtual void SetLastVisibleTargetPosition(Vec3 position) = 0;
    // Every hit: the game time it was taken.
    virtual void SetAttackedTime(float time) = 0;
    // The player hurt the character.
    virtual void SetPlayerAttacked() = 0;
    // The character has turned against its attacker.
    virtual void SetDamaged() = 0;
    // A spawner created the character; called while its copy is still inactive, so the
    // character must not start its own spawn routine when it is enabled. The character
    // keeps the spawner, patrols `route` from `firstWaypoint` (one-based) at walking
    // speed rather than standing watch, and hunts the player when `hunt`.
    virtual void OnSpawned(NpcSpawner& spawner, WaypointGroup* route, int firstWaypoint, bool hunt) = 0;
    // After OnSpawned, once the copy is active: begin the spawn routine.
    virtual void StartSpawnRoutine() = 0;
    // The player's use action met the character (a friendly one follows or stays);
    // characters that take no orders ignore it.
    virtual void CommandNPC() {}
};
