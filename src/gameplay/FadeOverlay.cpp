/*
 * Rewrites an Image's alpha on every update from how far an Animator state has played, and reports
 * a state name the controller lacks.
 */
#include "gameplay/FadeOverlay.h"

#include <cmath>
#include <numbers>

#include "platform/anim/Animator.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/math/Math.h"
#include "platform/ui/Image.h"

SNIPER_COMPONENT(FadeOverlay)

void FadeOverlay::Fields(FieldVisitor& v) {
    v.Field("state", state);
    v.Field("maxAlpha", maxAlpha);
}

void FadeOverlay::Check(const FieldProblem& problem) const {
    const auto* animator = gameObject()->GetComponent<Animator>();
    // Without an Animator or a controller there is nothing to check the name against, so no
    // problem is reported.
    if (!animator || !animator->controller || animator->controller->StateIndex(state) >= 0) return;
    problem("state", "the Animator's controller has no state \"" + state + "\"");
}

void FadeOverlay::OnUpdate() {
    auto* image = gameObject()->GetComponent<Image>();
    auto* animator = gameObject()->GetComponent<Animator>();
    if (!image || !animator) return;
    float alpha = 0;
    if (animator->IsInState(state)) {
        const float t = Math::Clamp01(animator->GetCurrentStateNormalizedTime(0));
        // Half a sine wave: t = 0 gives 0, t = 0.5 gives maxAlpha, t = 1 is back at about 0.
        alpha = maxAlpha * std::sin(t * std::numbers::pi_v<float>);
    }
    image->color.a = alpha;
}
