/*
 * Draws the category name on a store button; imgGun is exposed as a field, but UpdateData never
 * touches it.
 */
#include "weapons/mu_WeaponCatButton.h"

#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(mu_WeaponCatButton)

void mu_WeaponCatButton::Fields(FieldVisitor& v) {
    v.Field("txtweaponCatName", txtweaponCatName);
    v.Field("imgGun", imgGun);
}

void mu_WeaponCatButton::UpdateData(const std::string& weaponCatName) {
    if (txtweaponCatName) txtweaponCatName->text = weaponCatName;
}
