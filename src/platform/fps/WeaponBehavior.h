#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/fps/ShotInfo.h"
#include "platform/physics/RaycastHit.h"
#include "platform/ui/ClickBinding.h"

class PlayerCharacter;
class PlayerWeapons;

// One weapon slot of the player. While its object is active (the current slot) it
// fires on "Fire" (held for automatic weapons, pressed otherwise) and reloads on
// "Reload" or when the magazine runs dry. A shot is a ray from the centre of the
// player's view (the scope's view while zoomed, when the weapon has one) over `range`;
// a hit on a collider tagged "Head" deals `headShotMultiplier` times the damage. A round
// goes on through up to `penetration` characters past the first it meets, keeping
// `penetrationDamage` of its damage at each one passed; anything else stops it.
// A weapon with a non-zero meleeSwingDelay is a melee weapon: it swings instead.
class WeaponBehavior : public Component {
public:
    static constexpr const char* kHeadTag = "Head";

    std::string weaponName;
    bool haveWeapon = false;  // the player owns this slot
    float damage = 50;        // hit points per shot
    float range = 500;        // metres
    float fireRate = 0.5f;    // seconds between shots
    bool automatic = false;
    int32_t magazineSize = 5;
    int32_t bulletsLeft = 5;
    int32_t ammo = 50;     // spare rounds
    float reloadTime = 2;  // seconds
    float headShotMultiplier = 4;
    int32_t penetration = 0;         // characters a round passes through (a knife's swing none)
    float penetrationDamage = 0.6f;  // share of the damage kept past each character
    int32_t shotMask = -1;           // layers a shot can hit
    float recoil = 1;                // degrees the view kicks up per shot
    bool canZoom = true;             // "Zoom" aims with this weapon
    float zoomFOV = 100;             // field of view while zoomed (the scope writes it every frame)
    bool silentShots = false;        // characters do not hear its shots
    float noise = 1;                 // share of a character's listening range its shots carry
    bool fpZoomForTp = false;        // aiming with it forces the first-person view
    float readyTimeAmt = 0.5f;       // seconds after a switch before it fires
    float meleeSwingDelay = 0;       // seconds from swing to hit; 0 for guns
    Ref<GameObject> muzzlePoint;     // where bullets leave (for the bullet camera)
    Ref<GameObject> scopeView;       // view used for shots while zoomed; the player's view when not set
    // Handlers bound in the scene, called with each round fired (after the shot is cast):
    // the look of a shot, such as a muzzle flash or a tracer.
    std::vector<ClickBinding> onFire;

    // State.
    float shootStartTime = -10;  // game time of the last shot
    float releaseTimer = -10;    // game time "Fire" was last released
    bool meleeActive = false;    // a swing is under way

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

    // Fires (or swings) when ready; returns whether it did.
    bool Fire();
    // Starts a reload when the magazine is not full and spare rounds remain.
    bool Reload();
    void CancelReload();
    bool reloading() const { return reloading_; }

private:
    PlayerCharacter* Player() const;
    Transform* View(const PlayerCharacter& player) const;
    ShotInfo CastShot(PlayerCharacter& player, float reach, bool melee);
    // Deals the shot's damage to the characters along hits_, as far as the round goes.
    void DamageAlongShot(GameObject& shooter, bool melee, ShotInfo& shot);
    void SetSightsReloading(bool value);
    Routine ReloadRoutine();
    Routine Swing();

    Ref<PlayerWeapons> weapons_;
    bool reloading_ = false;
    float lastShotTime_ = -1e9f;
    std::vector<RaycastHit> hits_;  // the last shot's hits, nearest first (storage reused)
};
