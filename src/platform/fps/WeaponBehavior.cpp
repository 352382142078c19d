/*
 * Turns the player's input into rounds, swings and reloads for one weapon, and deals their damage.
 * OnUpdate calls Fire, which passes its gates, spends a round, casts the ray, hands the result to
 * the player and runs the onFire handlers before the view kicks. A melee weapon starts the Swing
 * routine instead and casts its ray after a delay. While a routine is pending, reloading_ or
 * meleeActive blocks Fire, so whatever ends the routine must also clear its flag. hits_ carries
 * the ray's hits from CastShot to DamageAlongShot.
 */
#include "platform/fps/WeaponBehavior.h"

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/IronSights.h"
#include "platform/fps/MouseLook.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerInput.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/math/Math.h"
#include "platform/prefs/Preferences.h"

SNIPER_COMPONENT(WeaponBehavior)

void WeaponBehavior::Fields(FieldVisitor& v) {
    v.Field("weaponName", weaponName);
    v.Field("haveWeapon", haveWeapon);
    v.Field("damage", damage);
    v.Field("range", range);
    v.Field("fireRate", fireRate);
    v.Field("automatic", automatic);
    v.Field("magazineSize", magazineSize);
    v.Field("bulletsLeft", bulletsLeft);
    v.Field("ammo", ammo);
    v.Field("reloadTime", reloadTime);
    v.Field("headShotMultiplier", headShotMultiplier);
    v.Field("penetration", penetration);
    v.Field("penetrationDamage", penetrationDamage);
    v.Field("shotMask", shotMask);
    v.Field("recoil", recoil);
    v.Field("canZoom", canZoom);
    v.Field("zoomFOV", zoomFOV);
    v.Field("silentShots", silentShots);
    v.Field("noise", noise);
    v.Field("fpZoomForTp", fpZoomForTp);
    v.Field("readyTimeAmt", readyTimeAmt);
    v.Field("meleeSwingDelay", meleeSwingDelay);
    v.Field("muzzlePoint", muzzlePoint);
    v.Field("scopeView", scopeView);
    v.Field("onFire", onFire);
}

void WeaponBehavior::OnCreate() {
    weapons_ = Ref<PlayerWeapons>(gameObject()->GetComponentInParent<PlayerWeapons>());
    // std::clamp needs an upper bound no lower than the lower one, hence the max for a negative
    // magazineSize. A magazine of 5 authored with 8 rounds starts with 5.
    bulletsLeft = std::clamp(bulletsLeft, 0, std::max(magazineSize, 0));
}

PlayerCharacter* WeaponBehavior::Player() const { return weapons_ ? weapons_->player.Get() : nullptr; }

void WeaponBehavior::OnUpdate() {
    PlayerCharacter* player = Player();
    const PlayerInput* input = player ? player->gameObject()->GetComponent<PlayerInput>() : nullptr;
    if (!input || player->dead()) return;
    if (input->fireRelease) releaseTimer = Time::time();
    // With the preference at 1, holding works for any weapon. Fire is then tried every frame, and
    // its own time check sets the pace.
    const bool holdFires = automatic || Preferences::Store().GetInt(kAutoFireKey) == 1;
    if (holdFires ? input->fireHold : input->firePress) Fire();
    if (input->reloadPress) Reload();
}

void WeaponBehavior::OnDisable() {
    // Routines end with the object; the reload must not stay half done.
    CancelReload();
    // A swing cut off before its hit never reaches the end of Swing, and with this flag left set
    // Fire would refuse from then on.
    meleeActive = false;
}

bool WeaponBehavior::Fire() {
    PlayerCharacter* player = Player();
    const float now = Time::time();
    if (!player || player->dead() || !haveWeapon || reloading_ || meleeActive) return false;
    if ((weapons_ && weapons_->switching()) || now < lastShotTime_ + fireRate) return false;
    // Set ahead of the branches, so a swing or a pull on an empty magazine starts the interval
    // too. With fireRate 0.5, a shot at 10.0 allows the next at 10.5.
    lastShotTime_ = now;
    if (meleeSwingDelay > 0) {
        meleeActive = true;
        StartRoutine("Swing", Swing());
        return true;
    }
    // The result is false even when this starts a reload, because no round left the weapon.
    if (bulletsLeft <= 0) {
        Reload();
        return false;
    }
    --bulletsLeft;
    shootStartTime = now;
    player->RecordShot(CastShot(*player, range, false));
    for (const ClickBinding& handler : onFire) handler.Invoke(*gameObject());
    // The kick comes after the cast, so it moves the aim of the next round and not of this one.
    if (Transform* view = View(*player))
        if (auto* look = view->gameObject()->GetComponentInParent<MouseLook>())
            look->AddRecoil(recoil, 0, KickShare(*view));
    if (bulletsLeft == 0) Reload();
    return true;
}

// A kick takes at most 15 % of the view's height, so through a narrow scope the target
// stays in sight; a wide view takes the whole kick.
float WeaponBehavior::KickShare(const Transform& view) const {
    constexpr float kMostOfView = 0.15f;
    const auto* camera = view.gameObject()->GetComponent<Camera>();
    if (!camera || recoil <= 0) return 1;
    // With a field of view of 60 the limit is 9 degrees: a recoil of 12 gives a share of 0.75, and
    // a recoil of 1 is kept whole.
    return std::min(1.0f, kMostOfView * camera->fieldOfView / recoil);
}

// Falls back from the scope to the view camera to the player's own transform, so there is a ray to
// cast even without a camera.
Transform* WeaponBehavior::View(const PlayerCharacter& player) const {
    if (player.zoomed && scopeView) return &scopeView->transform();
    if (player.viewCamera) return &player.viewCamera->transform();
    return &const_cast<PlayerCharacter&>(player).transform();
}

ShotInfo WeaponBehavior::CastShot(PlayerCharacter& player, float reach, bool melee) {
    Transform* view = View(player);
    ShotInfo shot;
    shot.time = Time::time();
    shot.direction = view->forward();
    const Vec3 origin = view->position();
    // Only the recorded start of the bullet moves to the muzzle; the ray itself still runs from
    // the view, so direction need not point from muzzlePoint to hitPoint.
    shot.muzzlePoint = muzzlePoint ? muzzlePoint->transform().position() : origin;
    // A copy: death handlers the damage sets off may cast through the player again.
    const std::vector<RaycastHit>& hits =
        player.CastAllPastBody(origin, shot.direction, reach, static_cast<uint32_t>(shotMask));
    hits_.assign(hits.begin(), hits.end());
    shot.hit = !hits_.empty();
    shot.hitPoint = shot.hit ? hits_.front().point : origin + shot.direction * reach;
    if (!shot.hit) return shot;
    shot.hitObject = Ref<GameObject>(hits_.front().gameObject());
    DamageAlongShot(*player.gameObject(), melee, shot);
    return shot;
}

// Walks the hits from near to far. With damage 50, penetration 1 and penetrationDamage 0.6, the
// first character takes 50, the second 30, and a third ends the round. A head hit on the second
// deals 30 times headShotMultiplier, but the multiplier does not carry on to later bodies.
void WeaponBehavior::DamageAlongShot(GameObject& shooter, bool melee, ShotInfo& shot) {
    const int32_t bodies = melee ? 1 : 1 + std::max(penetration, 0);
    const float kept = std::clamp(penetrationDamage, 0.0f, 1.0f);  // a body never adds to a round
    int32_t met = 0;
    float dealt = damage;
    const CharacterDamage* previous = nullptr;
    for (const RaycastHit& hit : hits_) {
        GameObject* struck = hit.gameObject();
        CharacterDamage* target = struck->GetComponentInParent<CharacterDamage>();
        if (!target) break;                // a wall or the ground
        // One character can have several colliders in a row on the ray; only the nearest one
        // counts, and it decides between head, legs and body.
        if (target == previous) continue;  // the rest of the body just met
        if (met == bodies) break;
        if (met++ > 0) dealt *= kept;
        previous = target;
        if (target->dead()) continue;  // a fallen body still takes its share of the round
        const bool head = struck->CompareTag(kHeadTag);
        shot.damaged = true;
        shot.headShot = shot.headShot || head;
        const DamageInfo info{&shooter, melee, false, head, !head && target->LegsAt(hit.point)};
        if (target->ApplyDamage(dealt * (head ? headShotMultiplier : 1.0f), info)) {
            shot.killed = true;
            ++shot.kills;
            // Overwritten at each kill; as the hits run outward, the farthest one remains.
            shot.killPoint = hit.point;
        }
    }
}

bool WeaponBehavior::Reload() {
    if (reloading_ || meleeSwingDelay > 0 || bulletsLeft >= magazineSize || ammo <= 0) return false;
    // Routines end with the object, so an inactive weapon must not raise a flag that only the
    // routine or CancelReload lowers.
    if (!gameObject()->activeInHierarchy()) return false;
    reloading_ = true;
    SetSightsReloading(true);
    StartRoutine("Reload", ReloadRoutine());
    return true;
}

void WeaponBehavior::CancelReload() {
    if (!reloading_) return;
    StopRoutine("Reload");
    reloading_ = false;
    SetSightsReloading(false);
}

void WeaponBehavior::SetSightsReloading(bool value) {
    PlayerCharacter* player = Player();
    if (auto* sights = player ? player->gameObject()->GetComponent<IronSights>() : nullptr)
        sights->reloading = value;
}

Routine WeaponBehavior::ReloadRoutine() {
    co_await Wait::Seconds(reloadTime);
    // Counted after the wait, so a cancelled reload moves no rounds. A magazine of 5 holding 2
    // takes 3, or just 1 when ammo is 1.
    const int32_t loaded = std::min(magazineSize - bulletsLeft, ammo);
    bulletsLeft += loaded;
    ammo -= loaded;
    reloading_ = false;
    SetSightsReloading(false);
}

Routine WeaponBehavior::Swing() {
    // The ray uses the view as it stands after the delay, and the player is looked up again
    // because the reference may have gone null meanwhile.
    co_await Wait::Seconds(meleeSwingDelay);
    if (PlayerCharacter* player = Player()) CastShot(*player, range, true);  // a swing is no shot to replay
    meleeActive = false;
}
