/*
 * Keeps one clip's time and weight. A timed FadeTo only sets the goal and rate; the weight then
 * moves in Advance, which ignores a disabled state, so a clip must be enabled before it can fade
 * in.
 */
#include "platform/anim/AnimationState.h"

#include "platform/math/Math.h"

void AnimationState::Start() {
    enabled = true;
    weight = 1;
    weightGoal_ = 1;
    fadeRate_ = 0;
}

void AnimationState::Stop() {
    enabled = false;
    time = 0;
    weight = 0;
    weightGoal_ = 0;
    fadeRate_ = 0;
}

void AnimationState::FadeTo(float goal, float seconds) {
    weightGoal_ = goal;
    if (seconds <= 0) {
        weight = goal;
        fadeRate_ = 0;
        if (goal <= 0) Stop();
        return;
    }
    // From weight 0.25 to 1 over 0.5 seconds the rate is 1.5 per second.
    fadeRate_ = std::abs(goal - weight) / seconds;
    // Already at the goal: with a rate of 0, Advance would never reach its own Stop.
    if (fadeRate_ == 0 && goal <= 0) Stop();
}

void AnimationState::Advance(float dt) {
    if (!enabled) return;
    time += dt * speed;
    if (wrapMode == WrapMode::Loop) {
        time = Math::Repeat(time, length);
    } else if (wrapMode == WrapMode::ClampForever) {
        time = Math::Clamp(time, 0.0f, length);
    } else if (time >= length || time < 0) {
        Stop();  // a clip played once ends at its last frame
        return;
    }
    if (fadeRate_ > 0) {
        weight = Math::MoveTowards(weight, weightGoal_, fadeRate_ * dt);
        if (weight == weightGoal_) {
            fadeRate_ = 0;
            if (weightGoal_ <= 0) Stop();
        }
    }
}
