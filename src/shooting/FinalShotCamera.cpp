#include "shooting/FinalShotCamera.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/math/Math.h"
#include "shooting/ShootBullet.h"

SNIPER_COMPONENT(FinalShotCamera)

void FinalShotCamera::Fields(FieldVisitor& v) {
    v.Field("player", player);
    v.Field("bulletCamera", bulletCamera);
}

void FinalShotCamera::OnStart() {
    if (!player) {
        Log::Warning("FinalShotCamera on '" + gameObject()->name +
                     "': no player set; the last enemy's kill is not replayed");
        return;
    }
    player->shotFired.Add(this, [this](const ShotInfo& shot) { OnShot(shot); });
}

ShootBullet* FinalShotCamera::FlightCamera() const {
    return bulletCamera ? bulletCamera.Get() : ShootBullet::ins.Get();
}

// The tally has counted the death before the shot is reported, so lastEnemy already
// tells whether this kill was the last one.
void FinalShotCamera::OnShot(const ShotInfo& shot) {
    if (played_ || !shot.killed || !ShootBullet::lastEnemy) return;
    played_ = true;
    StartFlight(shot);
}

void FinalShotCamera::StartFlight(const ShotInfo& shot) {
    ShootBullet* camera = FlightCamera();
    if (!camera) return;
    camera->FireBullet(shot.muzzlePoint, shot.killPoint, Math::LookRotation(shot.direction));
    if (!camera->IsFired || camera->State != ShootBullet::Launch) return;  // no bullet template
    flying_ = true;
    controls_.Off(player.Get());
}

void FinalShotCamera::OnUpdate() {
    if (!flying_) return;
    const ShootBullet* camera = FlightCamera();
    if (!camera || !camera->showing()) EndFlight();
}

// A scene change during the flight must not leave the player without controls.
void FinalShotCamera::OnDestroy() {
    if (flying_) EndFlight();
}

void FinalShotCamera::EndFlight() {
    flying_ = false;
    controls_.On(player.Get());
}
