/*
 * Steps the player through the owned weapon slots. OnStart, OnUpdate and NextWeapon all go through
 * SelectWeapon, which turns down an unowned slot, then records the slot and the switch time before
 * ShowOnly changes which object is active. That recorded time drives switching(), which a weapon
 * asks before it fires.
 */
#include "platform/fps/PlayerWeapons.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerInput.h"
#include "platform/fps/WeaponBehavior.h"

SNIPER_COMPONENT(PlayerWeapons)

void PlayerWeapons::Fields(FieldVisitor& v) {
    v.Field("weaponOrder", weaponOrder);
    v.Field("firstWeapon", firstWeapon);
    v.Field("player", player);
}

void PlayerWeapons::OnStart() {
    if (!player) player = Ref<PlayerCharacter>(FindObjectOfType<PlayerCharacter>());
    // When firstWeapon is not owned, currentWeapon is still -1 and the search begins at slot 0.
    if (SelectWeapon(firstWeapon) || NextWeapon()) return;
    ShowOnly(-1);
    Log::Warning("PlayerWeapons on '" + gameObject()->name + "': no weapon slot is owned (haveWeapon).");
}

WeaponBehavior* PlayerWeapons::WeaponAt(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(weaponOrder.size()) || !weaponOrder[slot]) return nullptr;
    return weaponOrder[slot]->GetComponent<WeaponBehavior>();
}

WeaponBehavior* PlayerWeapons::CurrentWeaponBehavior() const { return WeaponAt(currentWeapon); }

bool PlayerWeapons::switching() const {
    const WeaponBehavior* w = CurrentWeaponBehavior();
    return w && Time::time() < switchTime + w->readyTimeAmt;
}

bool PlayerWeapons::SelectWeapon(int slot) {
    WeaponBehavior* w = WeaponAt(slot);
    if (!w || !w->haveWeapon) return false;
    if (slot == currentWeapon) return true;
    // A reload does not carry on in a put-away weapon; its rounds stay in ammo.
    if (WeaponBehavior* old = CurrentWeaponBehavior()) old->CancelReload();
    currentWeapon = slot;
    switchTime = Time::time();
    ShowOnly(slot);
    return true;
}

bool PlayerWeapons::NextWeapon() {
    const int n = static_cast<int>(weaponOrder.size());
    for (int step = 1; step <= n; ++step) {
        // Starting from -1 makes the first step land on slot 0. With 3 slots and slot 2 current,
        // the steps try 0, then 1, then 2 itself, which the next line skips.
        const int slot = ((currentWeapon < 0 ? -1 : currentWeapon) + step) % n;
        if (slot != currentWeapon && SelectWeapon(slot)) return true;
    }
    return false;
}

void PlayerWeapons::ShowOnly(int slot) {
    for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i)
        if (weaponOrder[i]) weaponOrder[i]->SetActive(i == slot);
}

void PlayerWeapons::OnUpdate() {
    const PlayerInput* input = player ? player->gameObject()->GetComponent<PlayerInput>() : nullptr;
    if (input && input->gunChangePress) NextWeapon();
}
