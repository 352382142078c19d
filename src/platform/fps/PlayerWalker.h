#pragma once
#include "platform/engine/Component.h"

class CharacterController;

// Walks the player's capsule from PlayerInput: walk, sprint, crouch, prone, jump and
// lean, with gravity. Speeds in metres per second, heights in metres; positions are
// relative to the player object (the capsule's centre when standing).
class PlayerWalker : public Component {
public:
    Ref<CharacterController> capsule;  // the body capsule; on this object when not set
    Ref<GameObject> leanObj;           // pivot moved sideways by the lean
    Ref<GameObject> mainObj;           // root the player was delivered in; the parent when not set

    // Settings.
    float walkSpeed = 4, sprintSpeed = 7, crouchSpeed = 2, proneSpeed = 1;
    float jumpSpeed = 5;  // upward speed at take-off
    float gravity = 20;   // m/s²
    float standHeight = 1.8f, crouchHeight = 1.2f, proneHeight = 0.8f;
    // Capsule height the body ducks to behind cover (a parapet) while the player is not
    // aiming; the view stays where the stance puts it. 0: the body never ducks.
    float coverHeight = 0;
    float standMidPos = 0.8f;   // head height above the object while standing
    float camDampSpeed = 0.1f;  // smoothing time (seconds) the view uses on midPos
    float leanDistance = 0.5f;
    float leanSpeed = 4;  // lean amount per second

    // State, written every frame.
    float leanAmt = 0;  // -1 (left) .. 1 (right)
    float leanPos = 0;  // sideways lean offset, metres
    float midPos = 0.8f;
    bool crouched = false, prone = false, swimming = false;
    bool covered = false;  // ducked behind cover: not aiming, with a coverHeight set
    bool moving = false, sprintActive = false, jumping = false, grounded = false;
    float fallingDistance = 0;  // metres dropped since the highest point of this fall
    float dropTime = -10;       // game time the player last let go of a carried object
    float inputX = 0, inputY = 0;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnUpdate() override;

    float CapsuleHeight() const;
    // Height above the player object where enemies aim and look: a quarter of the capsule
    // above its centre, so it ducks with the body.
    float AimHeight() const;

private:
    void UpdateStance(bool crouchPress, bool pronePress, bool aiming);
    bool RoomToStand(float height) const;
    void UpdateLean(bool left, bool right, float dt);
    void Walk(float moveX, float moveY, bool sprint, bool jump, float dt);

    float verticalSpeed_ = 0;
    float fallTopY_ = 0;
};
