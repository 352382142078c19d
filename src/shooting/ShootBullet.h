#pragma once
#include "platform/engine/GameObject.h"
#include "platform/engine/Signal.h"

class Camera;

// The mission's slow-motion bullet camera, one per mission scene. FireBullet freezes the
// game (time scale 0), spawns the bullet template and flies it from the muzzle to the
// target on real time with a camera riding beside it: a launch phase that creeps the
// bullet 1.4 m forward over 2 s, then a flight at 10 m per real second. At the end the
// time scale returns to 1 and the bullet is destroyed; the follow camera stays on the
// target while it falls and only then hands the view back, with the scope as it was
// (shown at once, its picture would cover the fall). Where the bullet lands it leaves
// ImpactFX (the wound the round makes), since the game stood still while it flew.
class ShootBullet : public Component {
public:
    static constexpr const char* kBulletTemplate = "BulletNew2";
    static constexpr float kLaunchTime = 2;         // real seconds
    static constexpr float kFlightSpeed = 10;       // metres per real second
    static constexpr float kCameraHoldTime = 0.2f;  // last real seconds of the flight the camera stays put
    static constexpr float kCameraOffTime = 1.2f;   // game seconds after the finish: the fall and a beat

    enum Phase { Idle = 0, Launch = 1, Flight = 2, Done = 3 };

    static Ref<ShootBullet> ins;  // the most recently created
    // Set by the enemy tally once the mission's last enemy has died.
    static bool lastEnemy;

    Ref<Camera> BulletCam;     // authored: the scene camera that rides beside the bullet
    Ref<GameObject> ImpactFX;  // authored, optional: template spawned where the bullet lands

    // A flight begins (the game has just frozen), the bullet lands (it runs again) and the
    // follow camera hands the view back.
    Signal<> flightStarted;
    Signal<> landed;
    Signal<> viewHandedBack;

    // The running sequence.
    Ref<GameObject> Bullet;  // the spawned copy of the template
    Ref<GameObject> Model;   // its child "Model", the visible bullet
    bool IsFired = false;
    float StartTime = 0;             // real time the current phase began
    Vec3 BulletInitialPos{0, 0, 0};  // launch start, 0.8 m behind the muzzle
    Vec3 StartPos{0, 0, 0};          // flight start, 0.6 m ahead of the muzzle
    Vec3 TargetPos{0, 0, 0};
    float Distance = 0;           // muzzle to target, metres
    float StartToTargetTime = 0;  // flight duration, real seconds
    int32_t State = Idle;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // Starts the bullet camera: StartPosition is the muzzle point, TargetPosition the hit
    // point, Rot the bullet's orientation (forward along the shot). A sequence already
    // under way is replaced. Without the bullet template nothing happens (a warning).
    void FireBullet(Vec3 StartPosition, Vec3 TargetPosition, Quat Rot);

    // True while a flight holds the game frozen.
    bool frozen() const { return IsFired && (State == Launch || State == Flight); }
    // True from the shot until the follow camera hands the view back: the flight and the
    // look at the falling target after it.
    bool showing() const { return frozen() || holding_; }

private:
    void RemoveBullet();
    void BulletCamActivated();
    void BulletCamDeactivated();
    void LaunchStep(float now);
    void FlightStep(float now);
    void Finished();
    void LeaveImpact();
    void FaceTarget();
    void SpinModel(float degrees);
    void PlaceCamera(Vec3 bulletLocal);

    bool holding_ = false;  // the follow camera stays on the target after the flight
};
