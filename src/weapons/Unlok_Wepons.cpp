/*
 * Marks weapon slots of the framework as owned from the saved unlock keys, then grants the chosen
 * character's slot and makes it the first weapon. It needs PlayerWeapons on the same object and
 * does nothing but warn without it.
 */
#include "weapons/Unlok_Wepons.h"

#include "core/GlobalValue.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/prefs/Preferences.h"
#include "weapons/CharacterSelectionHandler.h"

SNIPER_COMPONENT(Unlok_Wepons)

void Unlok_Wepons::OnCreate() {
    PlayerWeapons* framework = gameObject()->GetComponent<PlayerWeapons>();
    if (!framework) {
        Log::Warning("Unlok_Wepons on \"" + gameObject()->name + "\": no PlayerWeapons on the same object");
        return;
    }
    weapons = framework->weaponOrder;
    // The same index names the unlock key and the slot; an empty slot is skipped.
    for (int a = 0; a < static_cast<int>(weapons.size()); ++a)
        if (Preferences::Store().GetInt(CharacterSelectionHandler::UnlockKey(a)) == 1)
            if (WeaponBehavior* w = framework->WeaponAt(a)) w->haveWeapon = true;
    // Granted without asking for its unlock key. A saved choice of 2 gives slot 3.
    const int chosen = StartSlot();
    if (WeaponBehavior* w = framework->WeaponAt(chosen))
        w->haveWeapon = true;
    else
        Log::Warning("Unlok_Wepons on \"" + gameObject()->name + "\": no weapon slot " +
                     std::to_string(chosen) + " for the chosen character");
    framework->firstWeapon = chosen;
}

int Unlok_Wepons::StartSlot() { return GlobalValue::SelectedWeapon() + 1; }
