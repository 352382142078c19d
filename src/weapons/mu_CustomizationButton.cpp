/*
 * Exposes the button's child references as fields and switches its lock and equipped mark from the
 * option's flags.
 */
#include "weapons/mu_CustomizationButton.h"

#include "platform/engine/ComponentRegistry.h"
#include "weapons/ChildObjects.h"

SNIPER_COMPONENT(mu_CustomizationButton)

void mu_CustomizationButton::Fields(FieldVisitor& v) {
    v.Field("txtName", txtName);
    v.Field("imgLock", imgLock);
    v.Field("imgSelected", imgSelected);
    v.Field("imgGun", imgGun);
    v.Field("imgBorder", imgBorder);
}

void mu_CustomizationButton::UpdateData(bool unlock, bool selected, bool buy) {
    // Either flag hides the lock: unlock false with buy true still counts as owned.
    ChildObjects::Show(imgLock.Get(), !unlock && !buy);
    ChildObjects::Show(imgSelected.Get(), selected);
}
