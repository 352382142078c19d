/*
 * Turns the frame's player input into stance, lean and capsule movement. Each update runs stance,
 * then lean, then the walk: the walk picks its speed from the crouched and prone flags just
 * settled, while the lean still sees the sprint and ground state left by the previous frame's
 * walk. The capsule's height and centre change together so that its feet stay put, and the walk's
 * capsule move decides whether the player is grounded.
 */
#include "platform/fps/PlayerWalker.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerInput.h"
#include "platform/math/Math.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"

SNIPER_COMPONENT(PlayerWalker)

void PlayerWalker::Fields(FieldVisitor& v) {
    v.Field("capsule", capsule);
    v.Field("leanObj", leanObj);
    v.Field("mainObj", mainObj);
    v.Field("walkSpeed", walkSpeed);
    v.Field("sprintSpeed", sprintSpeed);
    v.Field("crouchSpeed", crouchSpeed);
    v.Field("proneSpeed", proneSpeed);
    v.Field("jumpSpeed", jumpSpeed);
    v.Field("gravity", gravity);
    v.Field("standHeight", standHeight);
    v.Field("crouchHeight", crouchHeight);
    v.Field("proneHeight", proneHeight);
    v.Field("coverHeight", coverHeight);
    v.Field("standMidPos", standMidPos);
    v.Field("camDampSpeed", camDampSpeed);
    v.Field("leanDistance", leanDistance);
    v.Field("leanSpeed", leanSpeed);
}

void PlayerWalker::OnCreate() {
    if (!capsule) capsule = Ref<CharacterController>(gameObject()->GetComponent<CharacterController>());
    if (!mainObj && transform().parent()) mainObj = Ref<GameObject>(transform().parent()->gameObject());
    midPos = standMidPos;
    fallTopY_ = transform().position().y;
}

float PlayerWalker::CapsuleHeight() const { return capsule ? capsule->height() : standHeight; }

// With the default heights and a standing centre of 0 this gives 0.45 standing, 0 crouched (-0.3 +
// 0.3) and -0.3 prone (-0.5 + 0.2).
float PlayerWalker::AimHeight() const {
    const float centre = capsule ? capsule->center().y : 0.0f;
    return centre + CapsuleHeight() * 0.25f;
}

void PlayerWalker::OnUpdate() {
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    const PlayerInput* in = gameObject()->GetComponent<PlayerInput>();
    // Stands in for a missing input component: everything reads as released, yet gravity and cover
    // still run.
    static const PlayerInput none;  // built once: a component allocates
    const PlayerInput& input = in ? *in : none;
    const PlayerCharacter* body = gameObject()->GetComponent<PlayerCharacter>();
    UpdateStance(input.crouchPress, input.pronePress, body && body->zoomed);
    UpdateLean(input.leanLeftHold, input.leanRightHold, dt);
    Walk(input.moveX, input.moveY, input.sprintHold, input.jumpPress, dt);
}

void PlayerWalker::UpdateStance(bool crouchPress, bool pronePress, bool aiming) {
    bool wantCrouch = crouched, wantProne = prone;
    if (pronePress) {
        wantProne = !prone;
        wantCrouch = false;
    } else if (crouchPress) {
        // From prone, a crouch press rises to a crouch; otherwise it toggles. A prone press in the
        // same frame wins.
        wantCrouch = prone ? true : !crouched;
        wantProne = false;
    }
    const float stance = wantProne ? proneHeight : wantCrouch ? crouchHeight : standHeight;
    const bool wantCover = coverHeight > 0 && !aiming;
    // The lower height wins, so cover never raises a prone body: with a coverHeight of 1, standing
    // 1.8 ducks to 1 and prone stays 0.8.
    const float height = wantCover ? std::min(stance, coverHeight) : stance;
    // Leaves before any flag changes, so stance, cover and capsule stay in step. A blocked key
    // press is dropped, but leaving cover to aim is tried again each frame.
    if (height > CapsuleHeight() && !RoomToStand(height)) return;  // a ceiling keeps us down
    crouched = wantCrouch;
    prone = wantProne;
    covered = wantCover;
    // Follows the stance, not the ducked height: crouching gives 0.8 - (1.8 - 1.2) = 0.2.
    midPos = standMidPos - (standHeight - stance);
    if (capsule && capsule->height() != height) {
        capsule->SetHeight(height);
        capsule->SetCenter(Vec3(0, -(standHeight - height) * 0.5f, 0));  // feet stay on the ground
    }
}

bool PlayerWalker::RoomToStand(float height) const {
    if (!capsule) return true;
    const Vec3 feet = transform().position() - Vec3(0, standHeight * 0.5f, 0);
    // Centre of the capsule's top sphere; from here it sweeps up only by the height to be gained.
    // The slightly smaller radius keeps walls touching the sides from counting as a ceiling.
    const Vec3 head = feet + Vec3(0, CapsuleHeight() - capsule->radius(), 0);
    RaycastHit hit;
    return !Physics::SphereCast(head, capsule->radius() * 0.9f, Vec3(0, 1, 0), hit, height - CapsuleHeight(),
                                capsule->collisionMask, false, capsule.Get());
}

void PlayerWalker::UpdateLean(bool left, bool right, float dt) {
    // Holding both sides cancels out to upright.
    const float goal = sprintActive || !grounded ? 0.0f : (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
    leanAmt = Math::MoveTowards(leanAmt, goal, leanSpeed * dt);
    leanPos = leanAmt * leanDistance;
    if (leanObj) {
        Vec3 p = leanObj->transform().localPosition();
        leanObj->transform().SetLocalPosition(Vec3(leanPos, p.y, p.z));
    }
}

void PlayerWalker::Walk(float moveX, float moveY, bool sprint, bool jump, float dt) {
    inputX = moveX;
    inputY = moveY;
    sprintActive = sprint && moveY > 0 && !crouched && !prone && grounded;
    const float speed = prone ? proneSpeed : crouched ? crouchSpeed : sprintActive ? sprintSpeed : walkSpeed;
    const Vec3 forward = Math::Normalize(Math::ProjectOnPlane(transform().forward(), Vec3(0, 1, 0)));
    const Vec3 right = Math::Normalize(Math::ProjectOnPlane(transform().right(), Vec3(0, 1, 0)));
    // Clamping stops diagonal input (length 1.41) from being faster, while a half-pushed stick
    // still walks at half speed.
    const Vec3 wish = Math::ClampMagnitude(right * moveX + forward * moveY, 1.0f) * speed;

    if (grounded) {
        jumping = jump && !crouched && !prone;
        verticalSpeed_ = jumping ? jumpSpeed : -1.0f;  // a little push keeps us on slopes
    } else {
        verticalSpeed_ -= gravity * dt;
    }
    if (!capsule) return;
    const uint32_t flags = capsule->Move((wish + Vec3(0, verticalSpeed_, 0)) * dt);
    // A bumped ceiling ends the rise at once instead of holding the player there until gravity
    // uses up the speed.
    if ((flags & CollisionAbove) && verticalSpeed_ > 0) verticalSpeed_ = 0;
    grounded = capsule->isGrounded();
    const float y = transform().position().y;
    if (grounded) {
        if (verticalSpeed_ <= 0) jumping = false;
        fallTopY_ = y;
        fallingDistance = 0;
    } else {
        // Measured from the peak, not the take-off: rising to 2 and dropping to -1 gives 3.
        // Landing resets it to 0.
        fallTopY_ = std::max(fallTopY_, y);
        fallingDistance = fallTopY_ - y;
    }
    // Judged by the wished speed, so pushing against a wall still counts as moving.
    moving = grounded && glm::length(wish) > 0.01f;
}
