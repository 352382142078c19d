/*
 * Lists the bullet template's model and two cameras as authored fields, with no other behaviour.
 */
#include "shooting/BulletScript.h"

#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(BulletScript)

void BulletScript::Fields(FieldVisitor& v) {
    v.Field("bulletModel", bulletModel);
    v.Field("bulletFollowCam", bulletFollowCam);
    v.Field("bulletWeaponCam", bulletWeaponCam);
}
