/*
 * Writes a slow drift into the MouseLook on the same object while the player is zoomed. Each
 * update settles the breath first, because holding_ picks the strength that the drift then moves
 * towards.
 */
#include "shooting/ScopeSway.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/fps/MouseLook.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"

SNIPER_COMPONENT(ScopeSway)

namespace {
// Two unrelated periods, so the drift traces a loop that does not repeat quickly.
constexpr float kYawPeriod = 3.1f, kPitchPeriod = 2.3f;  // seconds
constexpr float kPitchShare = 0.7f;
constexpr float kTau = 2 * std::numbers::pi_v<float>;
}  // namespace

void ScopeSway::Fields(FieldVisitor& v) {
    v.Field("amplitude", amplitude);
    v.Field("steadied", steadied);
    v.Field("breathTime", breathTime);
    v.Field("recoverTime", recoverTime);
    v.Field("settleSpeed", settleSpeed);
}

void ScopeSway::OnUpdate() {
    auto* look = gameObject()->GetComponent<MouseLook>();
    if (!look) return;
    const PlayerCharacter* player = look->player.Get();
    const bool zoomed = player && player->zoomed;
    const float dt = Time::deltaTime();
    Breathe(zoomed, dt);
    if (!zoomed) {
        // phase_ and strength_ are kept, so the next zoom carries on from where the drift stopped.
        look->swayX = look->swayY = 0;
        return;
    }
    phase_ += dt;
    // With the defaults, going from 1 to 0.1 at 4 per second takes 0.225 s, so the drift eases
    // rather than jumps.
    strength_ = Math::MoveTowards(strength_, holding_ ? steadied : 1.0f, settleSpeed * dt);
    const float reach = amplitude * strength_;
    look->swayX = reach * std::sin(kTau * phase_ / kYawPeriod);
    // The added radian sets pitch apart from yaw: at phase 0 yaw is 0 while pitch is already about
    // 0.59 of reach.
    look->swayY = reach * kPitchShare * std::sin(kTau * phase_ / kPitchPeriod + 1);
}

void ScopeSway::Breathe(bool zoomed, float dt) {
    const bool pressed = Input::GetButton("HoldBreath");
    if (!pressed) spent_ = false;
    holding_ = zoomed && pressed && !spent_ && breath_ > 0;
    if (holding_) {
        breath_ = std::max(0.0f, breath_ - dt);
        spent_ = breath_ <= 0;
    } else if (!pressed && recoverTime > 0) {
        // With the defaults, each second of rest returns 4 / 3, about 1.33 seconds of breath.
        breath_ = std::min(breathTime, breath_ + dt * breathTime / recoverTime);
    }
}
