/*
 * Turns look input into a yaw for the player object and a yaw and pitch for the camera rig. Each
 * update first adopts a turn made from outside, then adds input, wears recoil off and writes the
 * rotations, the player's before the rig's. Recoil and sway reach the rig's angles but not the
 * player's body.
 */
#include "platform/fps/MouseLook.h"

#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerInput.h"
#include "platform/math/Math.h"

SNIPER_COMPONENT(MouseLook)

void MouseLook::Fields(FieldVisitor& v) {
    v.Field("player", player);
    v.Field("sensitivityX", sensitivityX);
    v.Field("sensitivityY", sensitivityY);
    v.Field("minimumY", minimumY);
    v.Field("maximumY", maximumY);
    v.Field("recoilRecoverySpeed", recoilRecoverySpeed);
}

void MouseLook::OnCreate() {
    if (!player) player = Ref<PlayerCharacter>(gameObject()->GetComponentInParent<PlayerCharacter>());
}

void MouseLook::AddRecoil(float vertical, float horizontal, float scale) {
    recoilY += vertical * scale;
    recoilX += horizontal * scale;
    recoilScale_ = scale;
}

void MouseLook::FollowOutsideTurn() {
    if (!player) return;
    const Quat now = player->transform().rotation();
    // Compares with the rotation last written here. Before the first write there is nothing to
    // compare, so the yaw starts from the player's current heading.
    if (turnApplied_ && Math::Angle(now, appliedTurn_) < 0.01f) return;
    rotationX = Math::EulerAngles(now).y;
}

void MouseLook::OnUpdate() {
    const float dt = Time::deltaTime();
    // While game time stands still the view doesn't turn.
    if (dt <= 0) return;
    FollowOutsideTurn();
    const PlayerInput* input = player ? player->gameObject()->GetComponent<PlayerInput>() : nullptr;
    horizontalDelta = input ? input->lookX * sensitivityX : 0;
    rotationX = std::fmod(rotationX + horizontalDelta, 360.0f);
    if (input) rotationY = Math::Clamp(rotationY + input->lookY * sensitivityY, minimumY, maximumY);
    // Scaled like the kick: 2 degrees at scale 0.5 leaves 1 degree recovering at 3 per second, a
    // third of a second, just as the full 2 degrees take at 6.
    const float recovery = recoilRecoverySpeed * recoilScale_ * dt;
    recoilX = Math::MoveTowards(recoilX, 0, recovery);
    recoilY = Math::MoveTowards(recoilY, 0, recovery);

    xQuaternion = Math::AngleAxis(rotationX + recoilX + swayX, Vec3(0, 1, 0));
    yQuaternion = Math::AngleAxis(-(rotationY + recoilY + swayY), Vec3(1, 0, 0));  // +X pitch looks down
    if (player && !(thirdPerson && tpIdleCamRotate)) {
        player->transform().SetRotation(Math::AngleAxis(rotationX, Vec3(0, 1, 0)));
        appliedTurn_ = player->transform().rotation();
        turnApplied_ = true;
    }
    // Set after the player's turn, since turning a parent would carry the rig's world rotation
    // along with it.
    if (!thirdPerson) transform().SetRotation(originalRotation * xQuaternion * yQuaternion);
}
