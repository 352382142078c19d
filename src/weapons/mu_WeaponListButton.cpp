/*
 * Shows one weapon's name, lock and equipped tick; the picture and highlight border are fields
 * that UpdateData leaves alone.
 */
#include "weapons/mu_WeaponListButton.h"

#include "platform/engine/ComponentRegistry.h"
#include "weapons/ChildObjects.h"

SNIPER_COMPONENT(mu_WeaponListButton)

void mu_WeaponListButton::Fields(FieldVisitor& v) {
    v.Field("txtWeaponName", txtWeaponName);
    v.Field("imgGun", imgGun);
    v.Field("imgLock", imgLock);
    v.Field("imgSelected", imgSelected);
    v.Field("imgBorder", imgBorder);
}

void mu_WeaponListButton::UpdateData(const std::string& weaponName, bool unlock, bool selected, bool buy) {
    if (txtWeaponName) txtWeaponName->text = weaponName;
    // Either flag alone hides the lock: unlock false with buy true shows none.
    ChildObjects::Show(imgLock.Get(), !unlock && !buy);
    ChildObjects::Show(imgSelected.Get(), selected);
}
