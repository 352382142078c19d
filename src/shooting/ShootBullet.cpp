#include "shooting/ShootBullet.h"

#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/math/Math.h"
#include "shooting/ScopeHandler.h"

SNIPER_COMPONENT(ShootBullet)

Ref<ShootBullet> ShootBullet::ins;
bool ShootBullet::lastEnemy = false;

namespace {
// Camera offsets in the bullet's frame, metres: behind and to the left of it.
const Vec3 kCamAtFire{-0.3f, 0, -0.35f};
const Vec3 kCamLaunch{-0.15f, 0, -0.35f};
const Vec3 kCamFlightEnd{0.06f, 0, -0.15f};
constexpr float kImpactLife = 3;  // seconds
}  // namespace

void ShootBullet::Fields(FieldVisitor& v) {
    v.Field("BulletCam", BulletCam);
    v.Field("ImpactFX", ImpactFX);
}

void ShootBullet::OnCreate() {
    ins = Ref<ShootBullet>(this);
    lastEnemy = false;
}

// A scene change during the flight must not leave the game frozen.
void ShootBullet::OnDestroy() {
    if (frozen()) Time::SetTimeScale(1);
}

void ShootBullet::FireBullet(Vec3 StartPosition, Vec3 TargetPosition, Quat Rot) {
    GameObject* bulletTemplate = Engine::Get().Template(kBulletTemplate);
    if (!bulletTemplate) {
        Log::Warning(std::string("ShootBullet: no template \"") + kBulletTemplate +
                     "\"; the shot is not replayed and the game is not frozen");
        return;
    }
    RemoveBullet();  // a sequence still under way gives way to the new one
    CancelInvoke("BulletCamDeactivated");
    holding_ = false;

    Time::SetTimeScale(0);
    if (ScopeHandler::ins) ScopeHandler::ins->HideScope();
    if (BulletCam) BulletCam->SetEnabled(true);

    Bullet = Ref<GameObject>(GameObject::Spawn(*bulletTemplate));
    Transform* model = Bullet->transform().Find("Model");
    Model = Ref<GameObject>(model ? model->gameObject() : nullptr);
    Transform& bullet = Bullet->transform();
    bullet.SetRotation(Rot);
    BulletCamActivated();
    bullet.SetPosition(StartPosition);
    BulletInitialPos = bullet.TransformPoint(Vec3(0, 0, -0.8f));
    StartPos = bullet.TransformPoint(Vec3(0, 0, 0.6f));
    bullet.SetPosition(BulletInitialPos);

    Distance = Math::Distance(StartPosition, TargetPosition);
    StartToTargetTime = Distance / kFlightSpeed;
    PlaceCamera(kCamAtFire);

    IsFired = true;
    StartTime = Time::realtimeSinceStartup();
    TargetPos = TargetPosition;
    State = Launch;
    flightStarted.Notify();
}

void ShootBullet::RemoveBullet() {
    if (Bullet) GameObject::Destroy(Bullet.Get());
    Bullet = nullptr;
    Model = nullptr;
}

// The bullet template's own camera is kept hidden until its bullet flies.
void ShootBullet::BulletCamActivated() {
    if (Camera* own = Bullet->GetComponentInChildren<Camera>(true)) own->gameObject()->SetActive(true);
}

void ShootBullet::BulletCamDeactivated() {
    holding_ = false;
    if (BulletCam) BulletCam->SetEnabled(false);
    if (ScopeHandler::ins) ScopeHandler::ins->ShowScope();
    viewHandedBack.Notify();
}

void ShootBullet::OnUpdate() {
    if (!IsFired) return;
    if (State == Launch || State == Flight) {
        if (!Bullet) {  // destroyed from outside: end the freeze rather than hang in it
            Finished();
            return;
        }
        const float now = Time::realtimeSinceStartup();
        if (State == Launch)
            LaunchStep(now);
        else
            FlightStep(now);
    }
}

void ShootBullet::LaunchStep(float now) {
    const float elapsed = now - StartTime;
    FaceTarget();
    Bullet->transform().SetPosition(Math::Lerp(BulletInitialPos, StartPos, Math::Clamp01(elapsed * 0.5f)));
    SpinModel(10);  // per frame: the spin follows the frame rate
    PlaceCamera(kCamLaunch);
    if (elapsed > kLaunchTime) {
        State = Flight;
        StartTime = Time::realtimeSinceStartup();
    }
}

void ShootBullet::FlightStep(float now) {
    const float elapsed = now - StartTime;
    // A zero-length flight (target at the muzzle) arrives on its first frame.
    const float progress = StartToTargetTime > 0 ? elapsed / StartToTargetTime : 1.0f;
    FaceTarget();
    Bullet->transform().SetPosition(Math::Lerp(StartPos, TargetPos, Math::Clamp01(progress)));
    SpinModel(2);
    if (elapsed < StartToTargetTime - kCameraHoldTime)
        PlaceCamera(Math::Lerp(kCamLaunch, kCamFlightEnd, Math::Clamp01(progress * 0.9f)));
    if (elapsed > StartToTargetTime) {
        State = Done;
        Finished();
    }
}

void ShootBullet::Finished() {
    State = Done;
    Time::SetTimeScale(1);
    if (Model) Model->SetActive(false);
    Log::Info("finaly bullet destroyed");
    LeaveImpact();
    RemoveBullet();
    holding_ = true;
    Invoke("BulletCamDeactivated", kCameraOffTime, [this] { BulletCamDeactivated(); });
    landed.Notify();
}

// Just short of the target along the flight, so the wound is not buried in the body.
void ShootBullet::LeaveImpact() {
    if (!ImpactFX || !Bullet) return;
    const Vec3 back = Bullet->transform().forward() * -0.05f;
    GameObject::Destroy(GameObject::Spawn(*ImpactFX, TargetPos + back, Quat(1, 0, 0, 0)), kImpactLife);
}

void ShootBullet::FaceTarget() { Bullet->transform().LookAt(TargetPos); }

void ShootBullet::SpinModel(float degrees) {
    if (!Model) return;
    Transform& t = Model->transform();
    t.SetLocalEulerAngles(t.localEulerAngles() + Vec3(0, 0, degrees));
}

// The camera looks along the bullet, so the bullet sits just ahead and to the right.
void ShootBullet::PlaceCamera(Vec3 bulletLocal) {
    if (!BulletCam || !Bullet) return;
    const Transform& bullet = Bullet->transform();
    BulletCam->transform().SetPositionAndRotation(bullet.TransformPoint(bulletLocal), bullet.rotation());
}
