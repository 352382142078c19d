/*
 * Swings the view offsets from a step phase that advances only while the walker moves, scaled by a
 * weight that fades in and out, and leaves both offsets untouched while there is no walker.
 */
#include "platform/fps/CameraAnimation.h"

#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/fps/PlayerWalker.h"
#include "platform/math/Math.h"

SNIPER_COMPONENT(CameraAnimation)

void CameraAnimation::Fields(FieldVisitor& v) {
    v.Field("walker", walker);
    v.Field("bobSpeed", bobSpeed);
    v.Field("sprintFactor", sprintFactor);
    v.Field("positionAmount", positionAmount);
    v.Field("angleAmount", angleAmount);
    v.Field("settleSpeed", settleSpeed);
}

void CameraAnimation::OnStart() {
    if (walker) return;
    PlayerWalker* w = gameObject()->GetComponentInParent<PlayerWalker>();
    walker = Ref<PlayerWalker>(w ? w : FindObjectOfType<PlayerWalker>());
}

void CameraAnimation::OnUpdate() {
    const float dt = Time::deltaTime();
    if (dt <= 0 || !walker) return;
    const bool stepping = walker->moving;
    weight_ = Math::MoveTowards(weight_, stepping ? 1.0f : 0.0f, settleSpeed * dt);
    if (stepping)
        phase_ = std::fmod(phase_ + dt * bobSpeed * (walker->sprintActive ? sprintFactor : 1.0f), 6.2831853f);
    // The second sine runs at twice the phase, giving two vertical bobs for each sideways swing;
    // both repeat after a full turn, so wrapping the phase causes no jump.
    const float s = std::sin(phase_), s2 = std::sin(2 * phase_);
    camPosAnim = weight_ * Vec3(s * positionAmount.x, s2 * positionAmount.y, 0);
    camAngleAnim = weight_ * Vec3(s * angleAmount.x, s2 * angleAmount.y, s * angleAmount.z);
}
