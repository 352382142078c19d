/*
 * Eases the held weapon and the view's field of view toward their hip or sights values each frame.
 * OnUpdate first smooths the look axes into side and raise_, then PlaceWeapon and SetViewFov read
 * the player's zoomed flag and current weapon and close part of the remaining gap at the shared
 * zoomSpeed. Nothing moves while time stands still or the object has no PlayerCharacter.
 */
#include "platform/fps/IronSights.h"

#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerInput.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/math/Math.h"

SNIPER_COMPONENT(IronSights)

void IronSights::Fields(FieldVisitor& v) {
    v.Field("WeapCameraObj", WeapCameraObj);
    v.Field("hipPosition", hipPosition);
    v.Field("zoomPosition", zoomPosition);
    v.Field("zoomSpeed", zoomSpeed);
    v.Field("defaultFOV", defaultFOV);
    v.Field("camPositionBobAmt", camPositionBobAmt);
    v.Field("camAngleBobAmt", camAngleBobAmt);
    v.Field("rollReturnSpeed", rollReturnSpeed);
    v.Field("rollReturnSpeedSwim", rollReturnSpeedSwim);
    v.Field("sprintStrafeRoll", sprintStrafeRoll);
    v.Field("walkStrafeRoll", walkStrafeRoll);
    v.Field("lookRoll", lookRoll);
    v.Field("btLookRoll", btLookRoll);
    v.Field("swimLookRoll", swimLookRoll);
}

void IronSights::OnUpdate() {
    const float dt = Time::deltaTime();
    const auto* player = gameObject()->GetComponent<PlayerCharacter>();
    if (dt <= 0 || !player) return;
    if (const auto* input = gameObject()->GetComponent<PlayerInput>()) {
        // An axis value of 10 or more counts as a full 1, and a 0.02 s frame closes 16% of the gap
        // to it.
        side = Math::Lerp(side, Math::Clamp(input->lookX * 0.1f, -1.0f, 1.0f), 8 * dt);
        raise_ = Math::Lerp(raise_, Math::Clamp(input->lookY * 0.1f, -1.0f, 1.0f), 8 * dt);
    }
    PlaceWeapon(*player, dt);
    SetViewFov(*player, dt);
}

void IronSights::PlaceWeapon(const PlayerCharacter& player, float dt) {
    PlayerWeapons* weapons = player.Weapons();
    WeaponBehavior* weapon = weapons ? weapons->CurrentWeaponBehavior() : nullptr;
    if (!weapon) return;
    Transform& t = weapon->transform();
    // The landing dip lowers the goal itself: a jumpAmt of 0.1 takes the default hip height from
    // -0.2 to -0.3.
    const Vec3 goal = (player.zoomed ? zoomPosition : hipPosition) - Vec3(0, jumpAmt, 0);
    t.SetLocalPosition(Math::Lerp(t.localPosition(), goal, zoomSpeed * dt));
}

void IronSights::SetViewFov(const PlayerCharacter& player, float dt) {
    Camera* view = player.viewCamera ? player.viewCamera->GetComponent<Camera>() : nullptr;
    if (!view) return;
    PlayerWeapons* weapons = player.Weapons();
    WeaponBehavior* weapon = weapons ? weapons->CurrentWeaponBehavior() : nullptr;
    // Zoomed without a weapon keeps the default, since the zoomed angle comes from the weapon.
    const float goal = player.zoomed && weapon ? weapon->zoomFOV : defaultFOV;
    view->fieldOfView = Math::Lerp(view->fieldOfView, goal, zoomSpeed * dt);
}
