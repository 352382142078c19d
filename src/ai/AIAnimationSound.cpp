#include <cmath>

#include "ai/AI.h"
#include "core/GlobalValue.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/math/Math.h"

namespace {
constexpr float kCrossFade = 0.3f;
const char* const kCivilians[] = {"MaleCivilian02", "FemaleCivilian03"};
}  // namespace

// ---------------------------------------------------------------------------------------
// Once a frame: model yaw, footsteps, and the change of state

void AI::OnLateUpdate() {
    if (turnModel_) UpdateModelYaw();
    if (footstepsOn_ && Time::timeAsDouble() >= nextStepTime_) PlayFootSteps();
    if (stepInterval > 0 && !useAnimator) UpdateClimb();
    UpdateState();
}

// Going up the post's ramp or stairs the character climbs: the rise over the ground it
// covered since the last frame says so, wherever the path leads.
void AI::UpdateClimb() {
    const Vec3 at = myTransform->position();
    const Vec3 step = at - lastPosition_;
    lastPosition_ = at;
    const float across = std::sqrt(step.x * step.x + step.z * step.z);
    if (across < 1e-4f || across > 2.0f) return;  // standing this frame, or placed anew
    const float rise = step.y / across;
    const bool climb = climbing_ ? rise > kClimbEndRise : rise > kClimbRise;
    if (climb == climbing_) return;
    climbing_ = climb;
    CrossFade(GaitClip());
}

const char* AI::GaitClip() const {
    if (climbing_ && AnimationComponent && AnimationComponent->State("climb")) return "climb";
    return running_ ? "run" : "walk";
}

void AI::UpdateModelYaw() {
    if (!objectWithAnims) return;
    const float goal = stepInterval > 0 ? movingYaw : idleYaw;
    const float yaw = Math::MoveTowards(yawAmt, goal, 180 * Time::deltaTime());
    // Set once at spawn, then only while it turns: most frames it is at its goal, and a
    // turned model is a new world placement for everything below it.
    if (yaw == yawAmt && modelYawSet_) return;
    yawAmt = yaw;
    modelYawSet_ = true;
    objectWithAnims->transform().SetLocalRotation(Math::Euler(0, yawAmt, 0));
}

// One step sound per step interval while moving; standing, it checks again next frame.
void AI::PlayFootSteps() {
    if (!footSteps.empty() && stepInterval > 0 && footstepsFx && SoundOn()) {
        footstepsFx->pitch = 1;
        footstepsFx->volume = footStepVol;
        footstepsFx->clip = footSteps[Random::Range(0, static_cast<int>(footSteps.size()))];
        footstepsFx->Play();
    }
    nextStepTime_ = stepInterval > 0 ? Time::timeAsDouble() + stepInterval : 0;
}

// ---------------------------------------------------------------------------------------
// Taunts and alerts

void AI::Taunt() {
    const float now = Time::time();
    if (now > lastTauntTime + tauntDelay && Random::Value() < tauntChance &&
        (alertTaunt || alertSnds.empty()) && !tauntSnds.empty()) {
        PlayVocal(tauntSnds, tauntVol);
        lastTauntTime = now;
    }
}

void AI::Alert() {
    if (alertTaunt || alertSnds.empty()) return;
    PlayVocal(alertSnds, alertVol);
    lastTauntTime = Time::time();
    alertTaunt = true;
}

// ---------------------------------------------------------------------------------------
// Clips, animator state and voice lines

bool AI::IsCivilian() const {
    for (const char* name : kCivilians)
        if (gameObject()->name == name) return true;
    return false;
}

void AI::CrossFade(const char* clip) {
    if (!useAnimator && AnimationComponent) AnimationComponent->CrossFade(clip, kCrossFade);
}

void AI::SetAnimState(AnimState state) {
    if (useAnimator && AnimatorComponent)
        AnimatorComponent->SetInteger("AnimState", static_cast<int32_t>(state));
}

bool AI::JokePlaying(float now) const { return jokeFx && jokePlaying + jokeFx->length >= now; }

void AI::PlayLine(const ClipRef& first, const ClipRef& second) {
    if ((!first && !second) || JokePlaying(Time::time())) return;
    // With only one clip of the pair authored, that one is the line.
    const ClipRef& chosen = Random::Value() > 0.5f ? first : second;
    PlayVoice(chosen ? chosen : (first ? first : second));
}

// Footsteps and voices are sound effects: switched off with the others.
bool AI::SoundOn() { return GlobalValue::SoundHandler() != 0; }

void AI::PlayVoice(const ClipRef& clip) {
    if (!vocalFx || !clip || !SoundOn()) return;
    vocalFx->clip = clip;
    vocalFx->pitch = Random::Range(0.94f, 1.0f);
    vocalFx->spatialBlend = 1;
    vocalFx->Play();
}

void AI::PlayVocal(const std::vector<ClipRef>& clips, float volume) {
    if (!vocalFx || !SoundOn()) return;
    vocalFx->volume = volume;
    vocalFx->pitch = Random::Range(0.94f, 1.0f);
    vocalFx->spatialBlend = 1;
    vocalFx->clip = clips[Random::Range(0, static_cast<int>(clips.size()))];
    vocalFx->Play();
}
