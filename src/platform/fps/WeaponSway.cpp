/*
 * Shifts the weapon root against the look input: each frame the input gives a clamped target
 * offset, the current offset moves part of the way to it, and the sum with the rest position is
 * written to the transform.
 */
#include "platform/fps/WeaponSway.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerInput.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/math/Math.h"

SNIPER_COMPONENT(WeaponSway)

void WeaponSway::Fields(FieldVisitor& v) {
    v.Field("swayAmount", swayAmount);
    v.Field("maxSway", maxSway);
    v.Field("smoothSpeed", smoothSpeed);
}

void WeaponSway::OnCreate() { restPosition_ = transform().localPosition(); }

void WeaponSway::OnUpdate() {
    const float dt = Time::deltaTime();
    const auto* weapons = gameObject()->GetComponent<PlayerWeapons>();
    const PlayerCharacter* player = weapons ? weapons->player.Get() : nullptr;
    const PlayerInput* input = player ? player->gameObject()->GetComponent<PlayerInput>() : nullptr;
    // With no time passed or no input component, the offset stays as it is.
    if (dt <= 0 || !input) return;
    // With the default settings a lookX of 3 gives -0.03, while 10 gives -0.1 and is held at
    // -0.05.
    const float side = Math::Clamp(-input->lookX * swayAmount, -maxSway, maxSway);
    const float raise = Math::Clamp(-input->lookY * swayAmount, -maxSway, maxSway);
    // At 60 frames per second and smoothSpeed 6, each frame closes a tenth of the gap.
    localSide = Math::Lerp(localSide, side, smoothSpeed * dt);
    localRaise = Math::Lerp(localRaise, raise, smoothSpeed * dt);
    transform().SetLocalPosition(restPosition_ + Vec3(localSide, localRaise, 0));
}

void WeaponSway::OnDisable() { transform().SetLocalPosition(restPosition_); }
