#pragma once
#include <vector>

#include "platform/engine/Component.h"

class PlayerCharacter;
class WeaponBehavior;

// The player's weapon slots, on the weapon root. Only the current slot's object is
// active; "GunChange" steps to the next owned slot. A switch makes the new weapon wait
// its readyTimeAmt before it fires.
class PlayerWeapons : public Component {
public:
    std::vector<Ref<GameObject>> weaponOrder;  // slot objects, each with a WeaponBehavior
    int32_t firstWeapon = 0;                   // slot selected at start
    Ref<PlayerCharacter> player;               // found in the scene at start when not set

    int32_t currentWeapon = -1;  // slot index; -1 while no slot is owned
    float switchTime = -10;      // game time of the last switch
    bool offhandThrowActive = false;

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnUpdate() override;

    // Selects an owned slot; false (nothing changes) for an unowned or missing one.
    bool SelectWeapon(int slot);
    // Selects the next owned slot after the current one, wrapping.
    bool NextWeapon();
    WeaponBehavior* CurrentWeaponBehavior() const;
    WeaponBehavior* WeaponAt(int slot) const;
    // Inside the ready time of the last switch.
    bool switching() const;

private:
    void ShowOnly(int slot);
};
