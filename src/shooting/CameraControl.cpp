/*
 * Drives the player's camera from one per-frame update, in first person at the head or in third
 * person behind it. OnStart resolves the other player components once, and a frame does nothing
 * unless the required ones still exist. Each frame first settles which view applies
 * (thirdPersonActive), then smooths the follow point into camPos, and then lets that view place
 * the camera or its parent rig. tpState records which view was last set up, so a difference
 * between the two flags triggers the hand-over of angles, weapon and body. The landing dip comes
 * last and also runs on frames where the view holds still.
 */
#include "shooting/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fps/CameraAnimation.h"
#include "platform/fps/IronSights.h"
#include "platform/fps/MouseLook.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerInput.h"
#include "platform/fps/PlayerWalker.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/ThirdPersonBody.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/fps/WeaponSway.h"
#include "platform/fps/WorldRecenter.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"

SNIPER_COMPONENT(CameraControl)

namespace {
constexpr float kMoveSettleTime = 0.75f;  // after a direct move: no smoothing, no landing dip
constexpr float kHoldToOrbit = 0.2f;      // seconds the toggle is held before it orbits
constexpr int kTapFrames = 30;            // a release within this many frame times is a tap
constexpr float kLandedFall = 1.25f;      // metres of fall that still count as standing
const Quat kIdentity{1, 0, 0, 0};

float Yaw(const Transform& t) { return Math::EulerAngles(t.rotation()).y; }
}  // namespace

void CameraControl::Fields(FieldVisitor& v) {
    v.Field("playerObj", playerObj);
    v.Field("PlayerBodyComponent", PlayerBodyComponent);
    v.Field("constantLooking", constantLooking);
    v.Field("allowThirdPerson", allowThirdPerson);
    v.Field("allowFirstPerson", allowFirstPerson);
    v.Field("camSmoothSpeed", camSmoothSpeed);
    v.Field("offset", offset);
    v.Field("minZoom", minZoom);
    v.Field("maxZoom", maxZoom);
    v.Field("verticalMin", verticalMin);
    v.Field("verticalMax", verticalMax);
    v.Field("sphereSizeTpCol", sphereSizeTpCol);
    v.Field("rayTestPadding", rayTestPadding);
    v.Field("fpZoomHeadHeight", fpZoomHeadHeight);
    v.Field("tpModeSwitchZoomDist", tpModeSwitchZoomDist);
    v.Field("landTime", landTime);
    v.Field("landAmt", landAmt);
    v.Field("clipMask", clipMask);
}

// ---- Set-up ----

void CameraControl::OnStart() { linked_ = Link(); }

// Every link but the recentring, the body and the animator must exist; a missing one is
// named once and the view is left alone.
bool CameraControl::Link() {
    const std::string who = "CameraControl on \"" + gameObject()->name + "\": ";
    auto missing = [&](const char* what) {
        Log::Warning(who + what + "; the view is not controlled");
        return false;
    };
    if (!playerObj)
        if (auto* pc = gameObject()->GetComponentInParent<PlayerCharacter>())
            playerObj = Ref<GameObject>(pc->gameObject());
    if (!playerObj) return missing("no playerObj set and no PlayerCharacter above the camera");
    GameObject& player = *playerObj;
    PlayerMainComponent = Ref<PlayerCharacter>(player.GetComponent<PlayerCharacter>());
    if (!PlayerMainComponent) return missing("no PlayerCharacter on playerObj");
    weaponObj = PlayerMainComponent->weaponObj;
    if (!weaponObj) return missing("the PlayerCharacter has no weaponObj");
    FPSWalkerComponent = Ref<PlayerWalker>(player.GetComponent<PlayerWalker>());
    SightsComponent = Ref<IronSights>(player.GetComponent<IronSights>());
    InputComponent = Ref<PlayerInput>(player.GetComponent<PlayerInput>());
    RecenterComponent = Ref<WorldRecenter>(player.GetComponent<WorldRecenter>());
    if (!PlayerBodyComponent)
        PlayerBodyComponent = Ref<ThirdPersonBody>(player.GetComponent<ThirdPersonBody>());
    if (!FPSWalkerComponent) return missing("no PlayerWalker on the player");
    if (!SightsComponent) return missing("no IronSights on the player");
    if (!InputComponent) return missing("no PlayerInput on the player");
    GameObject* rig = transform().parent() ? transform().parent()->gameObject() : nullptr;
    if (!rig) return missing("the camera has no parent (the camera rig)");
    MouseLookComponent = Ref<MouseLook>(rig->GetComponent<MouseLook>());
    ViewAnimComponent = Ref<CameraAnimation>(rig->GetComponent<CameraAnimation>());
    if (!MouseLookComponent) return missing("no MouseLook on the camera rig");
    if (!ViewAnimComponent) return missing("no CameraAnimation on the camera rig");
    WeaponSwayComponent = Ref<WeaponSway>(weaponObj->GetComponent<WeaponSway>());
    PlayerArsenalComponent = Ref<PlayerWeapons>(weaponObj->GetComponent<PlayerWeapons>());
    if (!WeaponSwayComponent) return missing("no WeaponSway on the weapon root");
    if (!PlayerArsenalComponent) return missing("no PlayerWeapons on the weapon root");
    AnimatorComponent = Ref<Animator>(gameObject()->GetComponent<Animator>());
    // offsetAmt is the working copy that view changes ease, so the authored offset stays the value
    // to come back to.
    offsetAmt = offset;
    currentDistance = 0;
    zoomDistance = 0;
    // Start at the player's head rather than swooping in from the default follow point.
    tempLerpPos = player.transform().position();
    dampOrg = FPSWalkerComponent->midPos;
    return true;
}

// Checked each frame because a reference can go null after linking, when its object is destroyed.
// Rig() relies on the parent test made here.
bool CameraControl::Linked() const {
    return linked_ && playerObj && PlayerMainComponent && weaponObj && FPSWalkerComponent &&
           SightsComponent && InputComponent && MouseLookComponent && ViewAnimComponent &&
           WeaponSwayComponent && PlayerArsenalComponent && transform().parent();
}

Transform& CameraControl::Rig() const { return *transform().parent(); }

// ---- Frame ----

void CameraControl::OnUpdate() {
    if (!Linked()) return;
    const float now = Time::time();
    const float dt = Time::deltaTime();
    const float smoothDt = Time::smoothDeltaTime();
    movingTime = PlayerMainComponent->lastMoveTime;
    // Paused or a zero-length frame: the view holds still.
    if (Time::timeScale() > 0 && dt > 0 && smoothDt > 0 && now > 0) {
        CurrentWeaponComponent = Ref<WeaponBehavior>(PlayerArsenalComponent->CurrentWeaponBehavior());
        if (allowThirdPerson) ViewToggle(now, dt);
        ScopedWeaponView(now);
        ResetFinishedCameraAnimation();
        // The view is chosen before this point because FollowPoint and HeadAndStance both read
        // thirdPersonActive; camPos must be ready before either view places the camera.
        FollowPoint(now, dt, smoothDt);
        HeadAndStance(dt, smoothDt);
        if (thirdPersonActive)
            ThirdPerson(now, dt, smoothDt);
        else
            FirstPerson(now, dt);
    }
    LandingDip(now, dt);
}

// A press in first person enters third person at once (and is spent); a quick tap in
// third person starts the return; holding the toggle orbits freely.
void CameraControl::ViewToggle(float now, float dt) {
    const PlayerInput& input = *InputComponent;
    // tpPressState means the current press is spent. The press that enters third person sets it at
    // once, so releasing that same press does not start the way back.
    if (input.toggleCameraDown) {
        tpPressTime = now;
        tpPressState = false;
        if (!thirdPersonActive) {
            thirdPersonActive = true;
            tpPressState = true;
        }
    }
    if (!input.toggleCameraHold) {
        // The tap window grows with the frame time: 0.5 s at dt = 1/60, 1 s at 1/30. As
        // tpPressState becomes true below, only the first frame after a release can count as a
        // tap.
        if (now < tpPressTime + kTapFrames * dt && !tpPressState) {
            if (!thirdPersonActive)
                thirdPersonActive = true;
            else if (allowFirstPerson && !tpSwitching)
                tpSwitching = true;
        }
        rotating = false;
        // An orbit that ends with the player standing still drops the request to turn back to the
        // rig's heading (see OrbitOrAim).
        if (idleRotating) rotated = false;
        tpPressState = true;
    } else if (now > tpPressTime + kHoldToOrbit && !PlayerMainComponent->zoomed) {
        rotating = true;
    }
}

void CameraControl::ScopedWeaponView(float now) {
    // A weapon with fpZoomForTp set is aimed in first person even when play is in third.
    // tpScopeState remembers that the switch was made here, so ending the zoom returns to third
    // person only then; a zoom begun in first person stays there.
    const WeaponBehavior* weapon = CurrentWeaponComponent.Get();
    if (!weapon || !weapon->fpZoomForTp) {
        tpScopeState = false;
        return;
    }
    const bool zoomed = PlayerMainComponent->zoomed;
    if (zoomed && thirdPersonActive && now > PlayerArsenalComponent->switchTime + weapon->readyTimeAmt) {
        tpScopeState = true;
        thirdPersonActive = false;
    }
    if (tpScopeState && !zoomed) {
        thirdPersonActive = true;
        tpScopeState = false;
    }
}

void CameraControl::ResetFinishedCameraAnimation() {
    // ApplyRoll adds these angles on every first-person frame, so a leftover value would go on
    // turning the camera after its animation had ended.
    if (AnimatorComponent && AnimatorComponent->GetCurrentStateNormalizedTime(0) > 0.99f)
        CameraAnglesAnim = Vec3(0, 0, 0);
}

void CameraControl::FollowPoint(float now, float dt, float smoothDt) {
    const Transform& player = playerObj->transform();
    targetPos = player.position();
    if (!thirdPersonActive) targetPos += player.right() * FPSWalkerComponent->leanPos;
    float smoothTime;
    // The jump window shrinks with the time scale: 0.1 s at full speed, 0.05 s at half.
    // lerpSpeedAmt is left alone, so smoothing resumes at the same strength afterwards.
    if (RecenterComponent && now < RecenterComponent->lastRecenterTime + 0.1f * Time::timeScale()) {
        tempLerpPos = player.position();  // the world moved under us: jump, do not glide
        smoothTime = lerpSpeedAmt;
    } else {
        // Zero smoothing right after a direct move also resets lerpSpeedAmt, which then climbs by
        // dt per frame: a camSmoothSpeed of 0.1 is reached 0.1 s later, so the lag comes in
        // gradually. Out of the normal place the time tends to 0.01, a nearly rigid follow.
        smoothTime = now < movingTime + kMoveSettleTime
                         ? 0.0f
                         : Math::MoveTowards(lerpSpeedAmt, InNormalPlace() ? camSmoothSpeed : 0.01f, dt);
        lerpSpeedAmt = smoothTime;
    }
    tempLerpPos = Math::SmoothDamp(tempLerpPos, targetPos, dampVel, smoothTime, smoothDt);
}

// The player object sits where it was delivered: a root once detached, else under the
// walker's main object.
bool CameraControl::InNormalPlace() const {
    const Transform* parent = playerObj->transform().parent();
    if (PlayerMainComponent->detachedFromRoot) return parent == nullptr;
    return (parent ? parent->gameObject() : nullptr) == FPSWalkerComponent->mainObj.Get();
}

void CameraControl::HeadAndStance(float dt, float smoothDt) {
    const PlayerWalker& walker = *FPSWalkerComponent;
    // The eased eye height is used in first person but updated in both views, so a return to first
    // person finds it current.
    dampOrg = Math::SmoothDamp(dampOrg, walker.midPos, dampVelocity, walker.camDampSpeed, smoothDt);
    // The first matching case wins, and each is a share of the eased height offset: with
    // offsetAmt.y at 1, the third-person camera rises 0.5 for a moving crouch and drops 0.7 when
    // prone.
    if (walker.crouched && walker.moving)
        stancePos = offsetAmt.y * 0.5f;
    else if (walker.prone)
        stancePos = offsetAmt.y * -0.7f;
    else if (walker.swimming && PlayerMainComponent->zoomed)
        stancePos = offsetAmt.y * -0.3f;
    else
        stancePos = 0;
    stancePosAmt = Math::Lerp(stancePosAmt, stancePos, 4 * dt);
    const Transform& player = playerObj->transform();
    if (thirdPersonActive) {
        camPos = tempLerpPos + player.up() * stancePosAmt;
    } else {
        const Vec3 bob = ViewAnimComponent->camPosAnim;
        const Vec3 amount = SightsComponent->camPositionBobAmt;
        camPos = tempLerpPos + player.right() * (bob.x * amount.x) + Vec3(0, dampOrg + bob.y * amount.y, 0);
    }
}

// ---- Third person ----

void CameraControl::ThirdPerson(float now, float dt, float smoothDt) {
    if (!tpState) EnterThirdPerson(now);
    MouseLook& look = *MouseLookComponent;
    weaponObj->transform().SetRotation(transform().rotation());
    look.thirdPerson = true;

    // Recoil is part of the clamped pitch, so a kick cannot push the view past verticalMin or
    // verticalMax.
    vertical = ClampAngle(look.rotationY + look.recoilY, verticalMin, verticalMax);
    horizontal = ClampAngle(look.rotationX, -360, 360);
    smoothedDistance = Math::Lerp(smoothedDistance, zoomDistance, 9 * smoothDt);
    const Vec3 up = playerObj->transform().up();
    targetPos2 = camPos + up * (offsetAmt.y * 1.25f);
    // At smoothDt = 1/60 and full speed the factor is 0.35. Dividing by timeScale works because
    // OnUpdate skips this step when it is zero.
    camRotation = Math::Slerp(camRotation, Math::Euler(-vertical, horizontal, 0),
                              smoothDt * 0.35f * 60 / Time::timeScale());
    // Dividing by the distance cancels the multiplication when the camera is placed: for
    // offsetAmt.x = 0.5 and a distance of 2 the direction is (-0.25, 0, -1) before rotation, and
    // twice that gives 0.5 sideways. At zero distance the last direction is kept.
    if (smoothedDistance != 0)
        direction = camRotation * (Vec3(0, 0, -1) - Vec3(1, 0, 0) * (offsetAmt.x / smoothedDistance));

    if (tpSwitching)
        ReturnToFirstPerson(now, dt, smoothDt);
    else
        FollowAtDistance(now, dt, smoothDt);

    Transform& placed = OrbitOrAim(now);
    placed.SetPosition(camPos + direction * (currentDistance + smoothedDistance) + up * offsetAmt.y);
    if (!FPSWalkerComponent->moving) {
        SightsComponent->side = 0;
        SightsComponent->raise_ = 0;
    }
}

void CameraControl::EnterThirdPerson(float now) {
    MouseLookComponent->playerMovedTime = now;
    // Mouse look and camRotation both start from the rig, so the view moves out from where the
    // player was already looking.
    MouseLookComponent->rotationX = Yaw(Rig());
    camRotation = Rig().rotation();
    currentDistance = 0;
    // Starts inside the switch distance, further in when sprinting, and glides out to 65% of
    // maxZoom: a switch distance of 0.6 starts at 0.4, or at 0.25 in a sprint.
    smoothedDistance = tpModeSwitchZoomDist - (FPSWalkerComponent->sprintActive ? 0.35f : 0.2f);
    zoomDistance = 0.65f * maxZoom;
    WeaponSwayComponent->SetEnabled(false);
    ShowFirstPersonWeapon(false);
    tpState = true;
}

// Behind the player his body holds the rifle; the one held before the eyes is not drawn.
void CameraControl::ShowFirstPersonWeapon(bool shown) {
    if (SightsComponent->WeapCameraObj) SightsComponent->WeapCameraObj->gameObject()->SetActive(shown);
    if (PlayerBodyComponent) PlayerBodyComponent->SetShown(!shown);
}

// Eases toward the head and in to the switch distance, then hands over to first person.
void CameraControl::ReturnToFirstPerson(float now, float dt, float smoothDt) {
    offsetAmt.x = Math::Lerp(offsetAmt.x, 0, 6 * smoothDt);
    offsetAmt.y = Math::Lerp(offsetAmt.y, fpZoomHeadHeight, 6 * smoothDt);
    // ThirdPerson eases smoothedDistance toward this value. A lerp only creeps up on its target,
    // so the hand-over below is made within 0.2 of it.
    zoomDistance = tpModeSwitchZoomDist;
    currentDistance = Math::SmoothDamp(currentDistance, 0, distanceVelocity, 0.075f, dt);
    if (smoothedDistance >= tpModeSwitchZoomDist + 0.2f) return;
    // With the distances at zero, the rest of this frame places the camera at the head offset
    // above camPos. tpState is still true, so the next first-person frame runs LeaveThirdPerson.
    currentDistance = smoothedDistance = targetDistance = zoomDistance = 0;
    if (PlayerBodyComponent) PlayerBodyComponent->tpswitchTime = now;
    thirdPersonActive = false;
    targetPos2 =
        camPos + playerObj->transform().up() * (offsetAmt.y * FPSWalkerComponent->CapsuleHeight() * 0.5f);
    tpSwitching = false;
}

// An obstacle pulls the camera in at once to within 0.5 m of the correction; the rest,
// and the way back out, is eased.
void CameraControl::FollowAtDistance(float now, float dt, float smoothDt) {
    targetDistance = AdjustLineOfSight(targetPos2, direction);
    // With zoomDistance 4, a hit at 1.5 and padding 0.2, the target is -2.3. The correction is
    // capped at -1.8 at once and eases on to -2.3, so with smoothedDistance at 4 the camera goes
    // to 2.2 and then to 1.7.
    currentDistance = std::min(targetDistance + 0.5f, Math::SmoothDamp(currentDistance, targetDistance,
                                                                       distanceVelocity, 0.15f, dt));
    // offsetAmt may still hold the head values left by ReturnToFirstPerson, so the offset grows
    // back smoothly.
    offsetAmt.x = Math::Lerp(offsetAmt.x, offset.x, 6 * smoothDt);
    offsetAmt.y = Math::Lerp(offsetAmt.y, offset.y, 6 * smoothDt);
    // A new zoomDistance takes effect on the next frame, as this frame's cast and distance easing
    // have already used the old one.
    ThirdPersonZoom(now);
}

void CameraControl::ThirdPersonZoom(float now) {
    const WeaponBehavior* weapon = CurrentWeaponComponent.Get();
    if (PlayerMainComponent->zoomed) {
        // Saved only on the first zoomed frame; saving on each one would overwrite the player's
        // distance with minZoom.
        if (!zoomState) {
            zoomState = true;
            previousZoomDist = zoomDistance;
        }
        if (weapon && weapon->meleeSwingDelay == 0 &&
            now > PlayerArsenalComponent->switchTime + weapon->readyTimeAmt)
            zoomDistance = minZoom;
        return;
    }
    if (zoomState) {
        zoomState = false;
        zoomDistance = previousZoomDist;
    }
    if (rotating)
        zoomDistance = Math::Clamp(zoomDistance - 5 * Input::GetAxis("Mouse Scroll Wheel"), minZoom, maxZoom);
}

// Orbiting moves the camera alone (the player can be seen from any side); aiming moves
// the rig, and mouse look turns the player with it. Returns the transform to place.
Transform& CameraControl::OrbitOrAim(float now) {
    const PlayerInput& input = *InputComponent;
    const WeaponBehavior* weapon = CurrentWeaponComponent.Get();
    const bool moveInput = input.moveX != 0 || input.moveY != 0;
    // Standing idle orbits without the toggle. constantLooking rules that out, so the camera then
    // orbits only while the toggle is held.
    const bool idle = !moveInput && !input.fireHold && !input.grenadeHold && !input.meleePress &&
                      (!weapon || now >= weapon->releaseTimer + 0.1f) &&
                      !PlayerArsenalComponent->offhandThrowActive && !constantLooking &&
                      !PlayerMainComponent->zoomed;
    MouseLook& look = *MouseLookComponent;
    Transform& rig = Rig();
    if (rotating || idle) {
        // angleState is true while the camera is aligned with the rig. On leaving that state the
        // rig takes the camera's rotation, and keeps it while the camera turns away.
        if (angleState) {
            rig.SetRotation(transform().rotation());
            angleState = false;
        }
        if (rotating && moveInput) {
            rotated = true;
            idleRotating = false;
        } else {
            idleRotating = true;
        }
        look.tpIdleCamRotate = true;
        transform().SetRotation(camRotation);
        return transform();
    }
    if (!angleState) {
        // After an orbit made while moving, the look yaw returns to the rig's heading; otherwise
        // it keeps the orbit's yaw, and the rig turns to where the camera was looking.
        if (rotated) {
            look.rotationX = Yaw(rig);
            rotated = false;
        }
        // The camera is the rig's child, so it is put back onto the rig first; otherwise later rig
        // movements would carry its orbit offset along.
        transform().SetPositionAndRotation(rig.position(), rig.rotation());
        angleState = true;
    }
    idleRotating = false;
    look.tpIdleCamRotate = false;
    rig.SetRotation(camRotation);
    return rig;
}

float CameraControl::AdjustLineOfSight(Vec3 pivot, Vec3 dir) const {
    const Collider* own = FPSWalkerComponent ? FPSWalkerComponent->capsule.Get() : nullptr;
    RaycastHit hit;
    if (!Physics::SphereCast(pivot, sphereSizeTpCol, dir, hit, zoomDistance, static_cast<uint32_t>(clipMask),
                             false, own))
        return 0;
    const GameObject* obstacle = hit.gameObject();
    if (obstacle && (obstacle->CompareTag(kUsableTag) || obstacle->CompareTag(kNoHitMarkTag))) return 0;
    // The result is a correction to zoomDistance, not a distance from the pivot, which is why a
    // clear view returns 0.
    return hit.distance - zoomDistance + rayTestPadding;
}

float CameraControl::ClampAngle(float angle, float min, float max) {
    // fmod keeps the sign: 370 becomes 10 and -370 becomes -10, so whole turns drop out before the
    // limits apply.
    return Math::Clamp(std::fmod(angle, 360.0f), min, max);
}

// ---- First person ----

void CameraControl::FirstPerson(float now, float dt) {
    if (tpState) LeaveThirdPerson(now);
    // The rig goes first, because moving a parent carries its child along; setting the camera to
    // the same point then clears any orbit offset.
    Rig().SetPosition(camPos);
    transform().SetPosition(camPos);
    MouseLookComponent->thirdPerson = false;
    if (Time::timeSinceLevelLoad() < 1)
        returnSpeedAmt = 32;  // level the view quickly after a load
    else
        returnSpeedAmt =
            viewUnderwater ? SightsComponent->rollReturnSpeedSwim : SightsComponent->rollReturnSpeed;
    RollFactors();
    ApplyRoll(dt);
}

void CameraControl::LeaveThirdPerson(float now) {
    MouseLook& look = *MouseLookComponent;
    look.playerMovedTime = now;
    look.SetEnabled(false);
    Rig().SetRotation(Math::Euler(-vertical, horizontal, 0));
    transform().SetRotation(Rig().rotation());
    look.SetEnabled(true);
    look.rotationX = horizontal;
    look.rotationY = vertical;
    // vertical already contains recoilY, so keeping the recoil would count it twice.
    look.horizontalDelta = look.recoilY = look.recoilX = 0;
    look.xQuaternion = look.yQuaternion = look.originalRotation = kIdentity;
    WeaponSwayComponent->SetEnabled(true);
    WeaponSwayComponent->localRaise = WeaponSwayComponent->localSide = 0;
    ShowFirstPersonWeapon(true);
    tpState = false;
}

void CameraControl::RollFactors() {
    const IronSights& sights = *SightsComponent;
    // This is 0 at full speed and 0.5 at half. A sprint therefore has no look roll at full speed,
    // and at half speed it gets -500 * btLookRoll, against -250 * btLookRoll for a walk.
    const float slowMotion = 1 - Time::timeScale();
    if (FPSWalkerComponent->sprintActive) {
        rollAmt = sights.sprintStrafeRoll;
        lookRollAmt = slowMotion * -1000 * sights.btLookRoll;
        return;
    }
    rollAmt = sights.walkStrafeRoll;
    if (viewUnderwater)
        lookRollAmt = sights.swimLookRoll * -100;
    else if (Time::timeScale() < 1)
        lookRollAmt = slowMotion * -500 * sights.btLookRoll;
    else
        lookRollAmt = sights.lookRoll * -100;
}

// The roll eases back to level every frame while bob, animation, lean, strafe and look
// motion tip it away again.
void CameraControl::ApplyRoll(float dt) {
    Transform& cam = transform();
    cam.SetLocalRotation(Math::Slerp(cam.localRotation(), kIdentity, dt * returnSpeedAmt));
    // Scales per-frame motion to 75 frames a second: dt = 1/75 gives 1, dt = 0.02 gives 1.5, and a
    // frame longer than a second counts as one second.
    deltaAmt = 75 * Math::Clamp(dt, 0.0f, 1.0f);
    const Vec3 e = cam.localEulerAngles();
    const Vec3 bob = ViewAnimComponent->camAngleAnim;
    const Vec3 amount = SightsComponent->camAngleBobAmt;
    const PlayerWalker& walker = *FPSWalkerComponent;
    // Lean, strafe and look tilts carry the same factor as the return to level, so a steady tilt
    // settles near a fixed angle whatever the return speed: a leanAmt of 1 alone settles near -3
    // degrees.
    const float roll = dt * returnSpeedAmt;
    // The bob axes cross over: bob.y tips the pitch and bob.x turns the yaw.
    const float x = e.x - bob.y * amount.y * deltaAmt + deltaAmt * CameraAnglesAnim.x;
    const float y = e.y - bob.x * amount.x * deltaAmt + deltaAmt * CameraAnglesAnim.y;
    const float z = e.z - bob.z * amount.z * deltaAmt + deltaAmt * CameraAnglesAnim.z -
                    3 * walker.leanAmt * roll - walker.inputX * rollAmt * roll -
                    SightsComponent->side * lookRollAmt * roll;
    tempCamAngles = Math::Euler(x, y, z);
    cam.SetLocalRotation(tempCamAngles);
}

// ---- Landing dip ----

// Runs even while paused: the weapon dips and comes back up over landTime after landing,
// a third as much while aiming.
void CameraControl::LandingDip(float now, float dt) {
    const PlayerWalker& walker = *FPSWalkerComponent;
    if (walker.fallingDistance < kLandedFall && !walker.jumping) {
        // landState lets one landing start one dip. It is cleared only during a fall or jump and
        // after landTime has passed, so a hop within a dip does not start it anew.
        if (!landState) {
            landStartTime = now;
            landState = true;
        }
    } else if (landState && now > landStartTime + landTime) {
        landState = false;
    }
    if (now < landStartTime + landTime) {
        // The cap on dt stops one long frame from throwing the weapon far down.
        const float step = landAmt * std::min(0.1f, dt);
        // Falls for the first half and rises for the second: with landAmt 1, landTime 0.5 and dt
        // 0.01 it reaches about -0.25 and comes back to about 0. The reset below removes what
        // uneven frames leave over.
        landValue += now < landStartTime + landTime * 0.5f ? -step : step;
    } else {
        landValue = 0;
    }
    gunDown = landValue * (PlayerMainComponent->zoomed ? 0.1f : 0.3f);
    SightsComponent->jumpAmt = now > movingTime + kMoveSettleTime ? gunDown : 0;
}
