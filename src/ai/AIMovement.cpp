/*
 * Moves a character over the navigation mesh and takes the player's orders. SearchTarget picks a
 * destination and a speed, TravelToPoint hands both to the agent, and SetSpeed then chooses the
 * matching gait and step interval. speedAmt is the shared link: it has to be set before
 * TravelToPoint reads it. The order methods start no travel themselves; they leave their result in
 * followPlayer, startPosition and the order flags.
 */
#include "ai/AI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/fps/WaypointGroup.h"
#include "platform/math/Math.h"
#include "platform/nav/NavMeshAgent.h"

namespace {
constexpr float kCommandGap = 0.5f;  // seconds between accepted use commands, and joke presses
}  // namespace

// ---------------------------------------------------------------------------------------
// Movement

void AI::SearchTarget() {
    if (!attackFinished) return;
    // A target that is neither the player, his lean object nor an enabled character is gone. The
    // zero timeout is also what StateReason reads as "lost the target".
    if (!TargetIsPlayer() && !TargetIsLean() && !(TargetAIComponent && TargetAIComponent->enabled())) {
        timeout = 0;
        damaged = false;
        return;
    }
    // The check above passes on an enabled TargetAIComponent alone, so target can still be null
    // here.
    if (huntPlayer || !target) return;
    speedAmt = runSpeed;
    if (PatrolsRoute() && (TargetIsPlayer() || TargetIsLean())) {
        // A guard under the player's fire runs on between the firing positions of his
        // route (each sees the post) rather than at the post itself.
        Transform* waypoint = &curWayPoint->transform();
        // The guard keeps his waypoint until he is within pickNextDestDist of it; when the route
        // yields no next one he stays with the current.
        if (Math::Distance(waypoint->position(), myTransform->position()) < pickNextDestDist) {
            Transform* next = PickNextWaypoint(waypoint, waypointRoute->IndexOf(waypoint));
            if (next) curWayPoint = Ref<GameObject>(next->gameObject());
        }
        TravelToPoint(curWayPoint->transform().position());
        return;
    }
    TravelToPoint(target->transform().position());
}

void AI::TravelToPoint(Vec3 point) {
    if (!attackFinished || !agent) return;
    agent->SetDestination(point);
    // StopAgent leaves the agent stopped, so each new trip has to release it.
    agent->isStopped = false;
    agent->speed = speedAmt;
    SetSpeed(speedAmt);
}

void AI::SetSpeed(float speed) {
    // Without a path even a positive speed falls through to the idle branch, so the character does
    // not walk on the spot.
    const bool hasPath = agent && agent->hasPath();
    running_ = speed > walkSpeed;
    if (speed > walkSpeed && hasPath) {
        useAnimator ? SetAnimState(AnimState::Run) : CrossFade(GaitClip());
        stepInterval = runStepTime;
    } else if (speed > 0 && hasPath) {
        useAnimator ? SetAnimState(AnimState::Walk) : CrossFade(GaitClip());
        stepInterval = walkStepTime;
    } else {
        climbing_ = false;
        if (!useAnimator)
            CrossFade("idle");
        else if (attackFinished && attackTime < Time::time())
            SetAnimState(AnimState::Idle);
        stepInterval = -1;
    }
}

// Walks the route back and forth, turning at either end: four waypoints give 0, 1, 2, 3, 2, 1, 0,
// 1. countBackwards carries the direction between calls.
Transform* AI::PickNextWaypoint(Transform* current, int index) {
    (void)current;  // the index already says where it is
    const int count = static_cast<int>(waypointRoute ? waypointRoute->Count() : 0);
    int next;
    if (countBackwards) {
        if (index == 0) {
            countBackwards = false;
            next = 1;
        } else {
            next = index - 1;
        }
    } else if (index >= count - 1) {
        countBackwards = true;
        next = index - 1;
    } else {
        next = index + 1;
    }
    return waypointRoute && next >= 0 ? waypointRoute->Waypoint(static_cast<size_t>(next)) : nullptr;
}

void AI::InitializeAnim() {
    if (animInit || animInitialized) {
        animInit = false;
    } else {
        animInit = animInitialized = true;
    }
}

// Past twice pickNextDestDist the character runs, and he keeps running until he has been nearer
// for over 2 seconds, which stops the gait flickering at the boundary. Only speedAmt changes here;
// the next TravelToPoint applies it.
void AI::FollowSpeed() {
    const float now = Time::time();
    if (playerObj &&
        Math::Distance(playerObj->transform().position(), myTransform->position()) > 2 * pickNextDestDist) {
        speedAmt = runSpeed;
        lastRunTime = now;
    } else if (now > lastRunTime + 2) {
        speedAmt = walkSpeed;
    }
}

void AI::StopMoving() {
    speedAmt = 0;
    StopAgent();
    SetSpeed(0);  // also settles the idle look
}

void AI::StopAgent() {
    if (agent) agent->isStopped = true;
}

// ---------------------------------------------------------------------------------------
// Commands

void AI::CommandNPC() {
    const float now = Time::time();
    // With the 0.5 s gap, a press at 10.0 is accepted, one at 10.3 ignored and one at 10.6
    // accepted again.
    if (factionNum == 1 && followOnUse && now > commandedTime + kCommandGap) {
        orderedMove = cancelRotate = false;
        commandedTime = now;
        if (attackFinished && !turning && playerObj)
            StartTurn(playerObj->transform().position(), 10, 2, false);
        if (followPlayer) {
            PlayLine(stayFx1, stayFx2);
            // Told to stay, he takes the spot where he stands as his new startPosition.
            startPosition = transform().position();
            followPlayer = false;
        } else {
            PlayLine(followFx1, followFx2);
            followPlayer = true;
        }
    }
    if (!jokeFx || factionNum != 1 || !followOnUse) return;
    // Presses too quick to count as commands still count towards the joke. With jokeActivate at 3
    // the fourth quick press plays it; a press 0.5 s or more after the last one resets the count
    // and is not counted itself.
    if (jokeCount == 0) talkedTime = now;
    if (now < talkedTime + kCommandGap) {
        talkedTime = now;
        ++jokeCount;
        if (jokeCount <= jokeActivate) return;
        PlayVoice(jokeFx2 && Random::Value() <= 0.5f ? jokeFx2 : jokeFx);
        jokePlaying = now;
    }
    jokeCount = 0;
}

void AI::GoToPosition(Vec3 point, bool runToPos) {
    startPosition = point;
    orderedMove = runToPos;
    cancelRotate = true;
}

void AI::ChangeFaction(int32_t faction) {
    // The old target may be on the character's own side under the new faction.
    target = Ref<GameObject>();
    factionNum = faction;
}
