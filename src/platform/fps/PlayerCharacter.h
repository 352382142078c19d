#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/fps/ShotInfo.h"
#include "platform/physics/RaycastHit.h"
#include "platform/ui/ClickBinding.h"

class PlayerWeapons;

// The player's main component, on the player object: hit points and death, aiming
// (zoomed), the view the weapons shoot from, and the record of the last shot.
class PlayerCharacter : public Component {
public:
    Ref<GameObject> weaponObj;   // root of the weapons (carries PlayerWeapons)
    Ref<GameObject> viewCamera;  // the view shots leave from (its centre, along forward)
    bool zoomed = false;         // aiming down the scope or sights
    // The player object was taken out of the root object it was delivered in.
    bool detachedFromRoot = false;
    float useRange = 2.5f;  // metres: how far "Use" reaches to command a character
    float hitPoints = 100;
    float maximumHitPoints = 100;
    int32_t headShots = 0;     // shots that hit a head and dealt damage
    float lastMoveTime = -10;  // game time of the last MovePlayer

    // Once, when hit points reach 0: first the authored handlers (a scene's defeat
    // hook), then the code listeners (the mission controller).
    std::vector<ClickBinding> onDeath;
    Signal<> deathEvent;
    // After every shot of the player's weapons.
    Signal<const ShotInfo&> shotFired;
    // After every hit the player takes: the damage and who dealt it (null for none).
    Signal<float, GameObject*> damaged;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnUpdate() override;

    // Returns true when this hit killed the player. Damage after death is ignored.
    bool ApplyDamage(float damage, GameObject* attacker = nullptr);
    void Heal(float amount);
    bool dead() const { return dead_; }

    // Places the player at once (a level start, a teleport).
    void MovePlayer(Vec3 position, Quat rotation);
    PlayerWeapons* Weapons() const;

    const ShotInfo& lastShot() const { return lastShot_; }
    void RecordShot(const ShotInfo& shot);

    // Nearest hit along the ray that is not on the player's own body (a third-person view
    // looks past it). No castBy: characters ignored against the capsule must still be hit.
    bool CastPastBody(Vec3 origin, Vec3 direction, float reach, uint32_t layerMask, RaycastHit& hit);
    // Every hit along the ray off the player's own body, nearest first (the storage is
    // reused: valid until the next cast).
    const std::vector<RaycastHit>& CastAllPastBody(Vec3 origin, Vec3 direction, float reach,
                                                   uint32_t layerMask);
    // "Use": commands the character straight ahead within useRange.
    void Use();

private:
    void UpdateZoom();
    void Die();

    bool dead_ = false;
    ShotInfo lastShot_;
    std::vector<RaycastHit> hits_;  // reused by every cast
};
