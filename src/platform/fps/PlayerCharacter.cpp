/*
 * Holds the player's hit points, aiming state and last shot, and casts rays that pass through the
 * player's own body. Each update settles the zoom first and then handles a use press. Damage flows
 * from ApplyDamage to Die, which runs once because dead_ blocks further hits. Casts share the
 * hits_ buffer, so a returned list is overwritten by the next cast.
 */
#include "platform/fps/PlayerCharacter.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/fps/IronSights.h"
#include "platform/fps/NpcBrain.h"
#include "platform/fps/PlayerInput.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/physics/Physics.h"

SNIPER_COMPONENT(PlayerCharacter)

void PlayerCharacter::Fields(FieldVisitor& v) {
    v.Field("weaponObj", weaponObj);
    v.Field("viewCamera", viewCamera);
    v.Field("detachedFromRoot", detachedFromRoot);
    v.Field("useRange", useRange);
    v.Field("hitPoints", hitPoints);
    v.Field("maximumHitPoints", maximumHitPoints);
    v.Field("onDeath", onDeath);
}

// An authored value above the maximum is cut: 150 of 100 starts at 100.
void PlayerCharacter::OnCreate() { hitPoints = std::min(hitPoints, maximumHitPoints); }

PlayerWeapons* PlayerCharacter::Weapons() const {
    return weaponObj ? weaponObj->GetComponent<PlayerWeapons>() : nullptr;
}

void PlayerCharacter::OnUpdate() {
    UpdateZoom();
    const auto* input = gameObject()->GetComponent<PlayerInput>();
    if (input && input->usePress) Use();
}

bool PlayerCharacter::CastPastBody(Vec3 origin, Vec3 direction, float reach, uint32_t layerMask,
                                   RaycastHit& hit) {
    const std::vector<RaycastHit>& hits = CastAllPastBody(origin, direction, reach, layerMask);
    if (hits.empty()) return false;
    // Copied out of the shared buffer, so the caller's hit outlives the next cast.
    hit = hits.front();
    return true;
}

const std::vector<RaycastHit>& PlayerCharacter::CastAllPastBody(Vec3 origin, Vec3 direction, float reach,
                                                                uint32_t layerMask) {
    Physics::RaycastAll(origin, direction, hits_, reach, layerMask);
    // Filtered after the cast; erase_if keeps the order, so the front stays the nearest hit.
    std::erase_if(hits_, [this](const RaycastHit& h) { return h.transform()->IsChildOf(transform()); });
    return hits_;
}

void PlayerCharacter::Use() {
    const Transform& view = viewCamera ? viewCamera->transform() : transform();
    RaycastHit hit;
    if (!CastPastBody(view.position(), view.forward(), useRange, LayerMask::kAll, hit)) return;
    // Only the nearest hit counts, so a wall in between blocks the command. The parents are
    // searched because the object hit may be a part below the one with the brain.
    if (auto* npc = hit.gameObject()->GetComponentInParent<NpcBrain>()) npc->CommandNPC();
}

// "Zoom" toggles aiming with a weapon that can aim (or aims while held, as the player chose); reloading and
// weapons that cannot aim drop it. A switch between two aiming weapons keeps it, as the scope overlay stays
// up.
void PlayerCharacter::UpdateZoom() {
    PlayerWeapons* weapons = Weapons();
    WeaponBehavior* weapon = weapons ? weapons->CurrentWeaponBehavior() : nullptr;
    auto* input = gameObject()->GetComponent<PlayerInput>();
    auto* sights = gameObject()->GetComponent<IronSights>();
    // A weapon with any melee swing delay cannot aim, and a player without IronSights counts as
    // not reloading.
    const bool canAim =
        weapon && weapon->canZoom && weapon->meleeSwingDelay == 0 && !(sights && sights->reloading);
    // Tested before the input, so a reload drops the aim even while the button is held. Afterwards
    // hold mode aims again by itself, while toggle mode needs a new press.
    if (!canAim)
        zoomed = false;
    else if (input && PlayerInput::holdToZoom)
        zoomed = input->zoomHold;
    else if (input && input->zoomPress)
        zoomed = !zoomed;
}

bool PlayerCharacter::ApplyDamage(float damage, GameObject* attacker) {
    if (dead_ || damage <= 0) return false;
    hitPoints = std::max(0.0f, hitPoints - damage);
    // Listeners see the hit points already lowered but get the full damage: a hit of 50 on 30
    // points leaves 0 and reports 50. On a fatal hit they run before the death handlers.
    damaged.Notify(damage, attacker);
    if (hitPoints > 0) return false;
    Die();
    return true;
}

void PlayerCharacter::Heal(float amount) {
    if (!dead_ && amount > 0) hitPoints = std::min(maximumHitPoints, hitPoints + amount);
}

void PlayerCharacter::Die() {
    // Set before any handler runs, so damage or healing from inside one is ignored and death
    // cannot start twice.
    dead_ = true;
    zoomed = false;
    if (auto* input = gameObject()->GetComponent<PlayerInput>()) input->inputEnabled = false;
    for (const ClickBinding& handler : onDeath) handler.Invoke(*gameObject());
    deathEvent.Notify();
}

void PlayerCharacter::MovePlayer(Vec3 position, Quat rotation) {
    transform().SetPositionAndRotation(position, rotation);
    lastMoveTime = Time::time();
}

void PlayerCharacter::RecordShot(const ShotInfo& shot) {
    // Stored and counted first, so a listener that reads lastShot() or headShots finds this shot
    // included.
    lastShot_ = shot;
    if (shot.headShot) ++headShots;
    shotFired.Notify(lastShot_);
}
