#include "shooting/LastBullet.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Random.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/math/Math.h"
#include "shooting/ScopeHandler.h"

SNIPER_COMPONENT(LastBullet)

namespace {
constexpr float kFlashLife = 3;  // seconds
constexpr float kSpreadUnit = 0.001f;
constexpr float kPuffLift = 0.1f;  // metres
// A puff is authored at its size from this far on; nearer it shrinks with the distance, to
// no less than kPuffSmallest of it.
constexpr float kPuffFullSizeFrom = 40;  // metres
constexpr float kPuffSmallest = 0.2f;
// Full volume this far from a landing round, so a hit 100 m out is still heard.
constexpr float kImpactHeardWithin = 25;  // metres
}  // namespace

void LastBullet::Fields(FieldVisitor& v) {
    v.Field("Bullets", Bullets);
    v.Field("LifeTimeBullet", LifeTimeBullet);
    v.Field("MuzzlePoint", MuzzlePoint);
    v.Field("MuzzleFX", MuzzleFX);
    v.Field("ImpactFX", ImpactFX);
    v.Field("BloodFX", BloodFX);
    v.Field("WoundFX", WoundFX);
    v.Field("ImpactSound", ImpactSound);
    v.Field("BloodSound", BloodSound);
    v.Field("ShellSound", ShellSound);
    v.Field("NormalCamera", NormalCamera);
    v.Field("Spread", Spread);
    v.Field("Offset", Offset);
}

const HandlerTable& LastBullet::Handlers() {
    static const HandlerTable table{
        {"FinalBullet", &LastBullet::FinalBullet},
    };
    return table;
}

void LastBullet::FinalBullet() {
    if (!Bullets || !NormalCamera) return;
    const Vec2 screen = Camera::ScreenSize();
    const Vec3 centre(static_cast<float>(static_cast<int>(screen.x) / 2),
                      static_cast<float>(static_cast<int>(screen.y) / 2), 0);
    const Transform& view = NormalCamera->transform();
    const Vec3 spread = SpreadDirection();
    if (!ScopeHandler::toggleZoom) {
        GameObject* shot =
            GameObject::Spawn(*Bullets, NormalCamera->ScreenToWorldPoint(centre), view.rotation());
        shot->transform().SetForward(view.forward() + spread);
        GameObject::Destroy(shot, LifeTimeBullet);
    }
    MuzzleFlash();
    Impact();
}

// The result is in world axes, not the camera's. With Offset.x at 10 and r1 at 5 the x part is
// 0.015, which is sideways for a view along z but lies along the line of fire for a view along x.
Vec3 LastBullet::SpreadDirection() const {
    const int spread = std::max(0, Spread);  // a negative spread would invert the range
    const int r1 = Random::Range(-spread, spread);
    const int r2 = Random::Range(-spread, spread);
    const int r3 = Random::Range(-spread, spread);
    return Vec3((Offset.x + r1) * kSpreadUnit, (Offset.y + r2) * kSpreadUnit, r3 * kSpreadUnit);
}

void LastBullet::MuzzleFlash() {
    // Without a muzzle point the shell sound is skipped too; a missing MuzzleFX drops only the
    // flash.
    if (!MuzzlePoint) return;
    Transform& point = MuzzlePoint->transform();
    SoundManager::Instance()->PlayEffectAt(ShellSound, point.position(), 1);
    if (!MuzzleFX) return;
    GameObject* flash = GameObject::Spawn(*MuzzleFX, point.position(), point.rotation(), &point);
    GameObject::Destroy(flash, kFlashLife);
}

void LastBullet::Impact() {
    const auto* player = gameObject()->GetComponentInParent<PlayerCharacter>();
    if (!player) return;
    const ShotInfo& shot = player->lastShot();
    if (!shot.hit) return;
    SoundManager::Instance()->PlayEffectAt(shot.damaged ? BloodSound : ImpactSound, shot.hitPoint,
                                           kImpactHeardWithin);
    if (shot.damaged) LeaveWound(shot);
    const Ref<GameObject>& puff = shot.damaged ? BloodFX : ImpactFX;
    if (!puff) return;
    const float distance = NormalCamera ? Math::Distance(NormalCamera->transform().position(), shot.hitPoint)
                                        : kPuffFullSizeFrom;
    const float size = Math::Clamp(distance / kPuffFullSizeFrom, kPuffSmallest, 1.0f);
    // Just short of the surface, so the puff is not buried in it.
    GameObject* spawned =
        GameObject::Spawn(*puff, shot.hitPoint - shot.direction * kPuffLift, Quat(1, 0, 0, 0));
    spawned->transform().SetLocalScale(spawned->transform().localScale() * size);
    GameObject::Destroy(spawned, kFlashLife);
}

// The wound stays on the part the round met and goes with the body.
void LastBullet::LeaveWound(const ShotInfo& shot) {
    if (!WoundFX || !shot.hitObject) return;
    GameObject::Spawn(*WoundFX, shot.hitPoint, Math::LookRotation(-shot.direction),
                      &shot.hitObject->transform());
}
