/*
 * Decides whether a character sees or hears his target. CanSeeTarget drops a dead target, lets
 * HearPlayer and Peek change the target, then measures the distance and casts a sight line from
 * the eye, leaving the answer in targetVisible and sightBlocked. Hearing does not make a target
 * visible: it extends timeout, the pursuit time, and sets heardPlayer or heardTarget. The target
 * can be the player's body or the separate lean object, so both are tested throughout.
 */
#include <cmath>

#include "ai/AI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/fps/PlayerWalker.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/math/Math.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"

namespace {
// Dot product of two unit vectors: below -0.45 the target lies more than about 117 degrees off the
// forward direction.
constexpr float kBehindDot = -0.45f;
constexpr float kPeekDistance = 2;
constexpr float kPeekLean = 0.1f;
}  // namespace

// ---------------------------------------------------------------------------------------
// Points and target kinds

Vec3 AI::EyePoint() const { return myTransform->position() + upVec * eyeHeight; }

// Needs a target; callers test for one first.
Vec3 AI::TargetAimPoint() const {
    const Transform& t = target->transform();
    // The player's aim point ducks with his body behind cover, and rises when he aims.
    return t.position() + t.up() * (TargetIsPlayer() ? PlayerAimHeight() : targetEyeHeight);
}

GameObject* AI::LeanObject() const { return FPSWalker ? FPSWalker->leanObj.Get() : nullptr; }

bool AI::TargetIsPlayer() const { return target && target.Get() == playerObj.Get(); }

// Without the null test an unset target would equal a missing lean object.
bool AI::TargetIsLean() const { return target && target.Get() == LeanObject(); }

bool AI::HasPlayerCapsule() const { return FPSWalker && FPSWalker->capsule && playerObj; }

// Without the walker's capsule the height is 0, so the aim falls on the object's origin.
float AI::PlayerAimHeight() const { return HasPlayerCapsule() ? FPSWalker->AimHeight() : 0; }

void AI::TargetPlayer() {
    target = playerObj;
    targetEyeHeight = PlayerAimHeight();
}

// ---------------------------------------------------------------------------------------
// Perception

void AI::CanSeeTarget() {
    const float now = Time::time();
    if (now < spawnTime + 1) return;  // still settling after the spawn

    if ((TargetAIComponent && !TargetAIComponent->enabled()) || (target && !target->activeInHierarchy())) {
        target = Ref<GameObject>();
        TargetAIComponent = Ref<AI>();
        targetVisible = false;
        heardTarget = false;
        return;
    }

    // Faction 1 takes notice of the player only once playerAttacked is set. HasPlayerCapsule also
    // covers the pointers that HearPlayer and Peek use unchecked.
    if ((factionNum != 1 || playerAttacked) && HasPlayerCapsule()) {
        const float aimHeight = PlayerAimHeight();
        const float playerDistance =
            Math::Distance(EyePoint(), playerObj->transform().position() + upVec * aimHeight);
        if (huntPlayer) TargetPlayer();
        // A newly heard shot ends this call before the sight test, so targetVisible keeps its
        // previous value. heardPlayer then bars this branch, and later calls go on to look.
        if (!heardPlayer && !huntPlayer && HearPlayer(now, playerDistance)) return;
        if (playerDistance < attackRangeAmt) Peek(now, playerDistance);
    }

    // Taken after the block above, because TargetPlayer, HearPlayer and Peek can all replace the
    // target.
    const bool isPlayer = TargetIsPlayer();
    const bool isLean = TargetIsLean();
    if (!target || !(isPlayer || isLean || (TargetAIComponent && TargetAIComponent->enabled()))) {
        targetVisible = false;
        return;
    }

    const Vec3 eye = EyePoint();
    targetPos = TargetAimPoint();
    targetDistance = Math::Distance(eye, targetPos);
    targetDirection = Math::Normalize(targetPos - eye);
    if (targetDistance > attackRangeAmt) {
        sightBlocked = true;
        targetVisible = false;
        return;
    }
    RaycastHit nearest;
    // For the player the sight line is given his capsule as the body to test; other targets pass
    // null.
    const Collider* body = isPlayer && HasPlayerCapsule() ? FPSWalker->capsule.Get() : nullptr;
    const bool struck = Physics::SightLine(*myTransform, target->transform(), body, eye, targetDirection,
                                           nearest, targetDistance, searchMask);
    sightBlocked = false;

    const bool sprinting = FPSWalker && FPSWalker->sprintActive;
    // The player goes unnoticed behind the character's back only while nothing has alerted him: no
    // pursuit running, no recent hit, no shot heard and no sprinting. A hunter skips this test.
    if (!huntPlayer && timeout < now && now > attackedTime + kHurtTime && isPlayer && !heardPlayer &&
        !sprinting && Math::Dot(targetDirection, myTransform->forward()) < kBehindDot) {
        sightBlocked = playerIsBehind = true;
        targetVisible = false;
        return;
    }
    playerIsBehind = false;

    if (!SightBlockedBy(struck ? &nearest : nullptr)) {
        pursueTarget = isLean;
        targetVisible = true;
        return;
    }
    sightBlocked = true;
    // The other character's attackTime still lying ahead is taken as a sign that he has just
    // fired.
    if (TargetAIComponent && !huntPlayer && TargetAIComponent->attackTime > now &&
        Math::Distance(myTransform->position(), TargetAIComponent->transform().position()) < listenRange) {
        timeout = now + kPursuitTime;  // heard the other character shoot
        heardTarget = true;
    }
    targetVisible = false;
}

// Returns true only when the player has just been heard, after setting the pursuit time. The
// caller must have checked FPSWalker and playerObj.
bool AI::HearPlayer(float now, float playerDistance) {
    if (now <= FPSWalker->dropTime + 2.5f || playerDistance >= listenRange) return false;
    // A character already busy with another character does not turn to the player's noise.
    if (target && !TargetIsPlayer() && !TargetIsLean()) return false;
    WeaponBehavior* weapon =
        PlayerArsenalComponent ? PlayerArsenalComponent->CurrentWeaponBehavior() : nullptr;
    if (!weapon) return false;
    ActiveWeaponComponent = Ref<WeaponBehavior>(weapon);
    // A shot stays audible for 2 seconds after shootStartTime.
    if (now >= weapon->shootStartTime + 2 || weapon->silentShots) return false;
    // With a listenRange of 60 and a noise of 0.5, the shot is heard only nearer than 30.
    if (playerDistance >= listenRange * weapon->noise) return false;  // a silenced shot carries less far
    if (TargetIsLean()) {
        targetEyeHeight = 0;
        pursueTarget = true;
    } else {
        TargetPlayer();
    }
    timeout = now + kPursuitTime;
    heardPlayer = true;
    return true;
}

// Swaps the target between the player's body and his lean object. At 10 m a lean of 0.3 moves it
// to the lean object if the character was recently hit or has heard the player; a lean back to
// 0.05 returns it to the body, as does coming nearer than 2 m.
void AI::Peek(float now, float playerDistance) {
    GameObject* lean = LeanObject();
    if (!lean) return;
    const float leanAmt = std::fabs(FPSWalker->leanAmt);
    if (playerDistance > kPeekDistance && leanAmt > kPeekLean && TargetIsPlayer() &&
        (now < attackedTime + kHurtTime || heardPlayer)) {
        target = Ref<GameObject>(lean);
        targetEyeHeight = 0;
    }
    if ((playerDistance < kPeekDistance || leanAmt < kPeekLean) && TargetIsLean()) TargetPlayer();
}

// No hit at all means a clear line, and attackHit then keeps its earlier value; a hit on the
// target is stored there.
bool AI::SightBlockedBy(const RaycastHit* nearest) {
    // The nearest hit off this character's own body decides: an obstacle, or a part of
    // the target.
    if (!nearest) return false;
    if (!nearest->transform()->IsChildOf(target->transform())) return true;
    attackHit = *nearest;
    return false;
}
