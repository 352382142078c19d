/*
 * Registers the header button and exposes its text, picture and border as named fields.
 */
#include "weapons/mu_CustomizationHeaderButton.h"

#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(mu_CustomizationHeaderButton)

void mu_CustomizationHeaderButton::Fields(FieldVisitor& v) {
    v.Field("txtName", txtName);
    v.Field("imgGun", imgGun);
    v.Field("imgBorder", imgBorder);
}
