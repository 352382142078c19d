/*
 * Drives what the character does over time, as coroutines that hand over to one another. Spawning
 * puts the agent on the mesh and then starts one follow-up: the engagement for a hunter, else a
 * patrol or a watch. Patrol and watch poll perception each cycle and wait for the engagement to
 * end before they go on; the engagement in turn waits for each shot, while turning runs beside it.
 * They share their state through plain fields such as target, attackTime, speedAmt and
 * startPosition, so a routine must return after starting its successor, or two would give the
 * agent orders.
 */
#include <utility>

#include "ai/AI.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/fps/NpcAttack.h"
#include "platform/fps/NpcRegistry.h"
#include "platform/fps/PlayerWalker.h"
#include "platform/fps/WaypointGroup.h"
#include "platform/math/Math.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace {
// With the default attackRange of 30 m, a character hit recently reaches out to 180 m.
constexpr float kHurtRangeFactor = 6;  // range factor while alert after a hit
constexpr float kHunterRange = 2048;
}  // namespace

// ---------------------------------------------------------------------------------------
// Timed behaviours

Wait::Awaiter AI::CycleWait() { return animInit ? Wait::NextFrame() : DecisionWait(); }

Wait::Awaiter AI::DecisionWait() {
    // The exchange reads the phase and zeroes it in one step, so only one wait is lengthened: a
    // phase of 0.1 gives 0.4 s once, then 0.3 s each time.
    return Wait::Seconds(kDecisionInterval + std::exchange(decisionPhase_, 0.0f));
}

// Runs at first spawn and again when a watching or patrolling character turns hunter, so every
// step must bear repeating. Without an agent on the mesh it ends with no behaviour started.
Routine AI::SpawnNPC() {
    behaviour_ = Behaviour::Spawn;
    co_await Wait::Seconds(0.1f);
    agent = Ref<NavMeshAgent>(gameObject()->GetComponent<NavMeshAgent>());
    if (agent) {
        agent->SetEnabled(false);
        agent->SetEnabled(true);
        agent->speed = walkOnPatrol ? walkSpeed : runSpeed;
        agent->acceleration = 60;
        // An agent that is not on the mesh yet gets one more frame before the check below gives
        // up.
        if (!agent->isOnNavMesh()) co_await Wait::NextFrame();
    }
    if (!agent || !agent->isOnNavMesh()) {
        Log::Warning(kNoNavMeshMessage);
        behaviour_ = Behaviour::None;
        co_return;
    }
    spawnTime = Time::time();
    // A character that becomes a hunter spawns again: the steps start over.
    footstepsOn_ = true;
    // Zero makes the footstep check due at the next late update, whatever an earlier spawn left
    // here.
    nextStepTime_ = 0;
    // Only a separate model object is turned by yaw. Were it the character's own object, the yaw
    // step would overwrite the facing that RotateTowards sets.
    turnModel_ = objectWithAnims && objectWithAnims.Get() != gameObject();
    // Forces one write of the model's rotation even if yawAmt already equals its goal.
    modelYawSet_ = false;

    if (huntPlayer) {
        factionNum = 2;
        TargetPlayer();
        if (target) lastVisibleTargetPosition = TargetAimPoint();
        attackRange = kHunterRange;
        behaviour_ = Behaviour::None;  // the engagement is all a hunter does
        StartRoutine("AttackTarget", AttackTarget());
        speedAmt = runSpeed;
        if (playerObj) TravelToPoint(playerObj->transform().position());
        co_return;
    }
    // firstWaypoint counts from one, so 1 reads index 0. The test for at least 1 comes before the
    // cast, since 0 - 1 would wrap to a huge unsigned index; such a character stands watch
    // instead.
    Transform* first = waypointRoute && firstWaypoint >= 1
                           ? waypointRoute->Waypoint(static_cast<size_t>(firstWaypoint - 1))
                           : nullptr;
    if (!standWatch && first) {
        curWayPoint = Ref<GameObject>(first->gameObject());
        speedAmt = runSpeed;
        startPosition = first->position();
        TravelToPoint(startPosition);
        StartRoutine("Patrol", Patrol());
        co_return;
    }
    TravelToPoint(startPosition);
    StartRoutine("StandWatch", StandWatch());
}

// Keeps the character near startPosition, or near the player when it follows, and engages whatever
// it notices. It ends only when the character becomes a hunter.
Routine AI::StandWatch() {
    behaviour_ = Behaviour::Watch;
    while (true) {
        if (huntPlayer) {
            StartSpawn();
            co_return;
        }
        UpdateAttackRange();
        IgnorePlayerCollisions();
        CanSeeTarget();
        if (Engaged()) {
            // Waiting here keeps the walking orders below from competing with those of the
            // engagement.
            co_await Wait::Finished(StartRoutine("AttackTarget", AttackTarget()));
        } else {
            FindClosestTarget();
        }
        // attackTime lies two seconds after the last round: one fired at 10 s holds the character
        // where it is until 12 s have passed.
        if (attackTime < Time::time()) {
            const Vec3 position = myTransform->position();
            // An ordered move takes precedence over following, and is run rather than walked.
            if (!followPlayer || orderedMove) {
                // The tolerance stops it from shuffling about the exact spot: at the default 2.5
                // m, it walks back from 3 m away but stands at 2 m.
                if (Math::Distance(startPosition, position) > pickNextDestDist) {
                    speedAmt = orderedMove ? runSpeed : walkSpeed;
                    InitializeAnim();
                    TravelToPoint(startPosition);
                } else {
                    StopMoving();
                }
            } else if (playerObj &&
                       Math::Distance(playerObj->transform().position(), position) > pickNextDestDist) {
                FollowSpeed();
                InitializeAnim();
                TravelToPoint(playerObj->transform().position());
            } else {
                StopMoving();
            }
        }
        co_await CycleWait();
    }
}

// Walks the route one waypoint at a time and becomes a watch when the route is finished or the
// waypoint is gone.
Routine AI::Patrol() {
    behaviour_ = Behaviour::Patrol;
    while (true) {
        if (huntPlayer) {
            StartSpawn();
            co_return;
        }
        if (!curWayPoint || !waypointRoute) {
            StartRoutine("StandWatch", StandWatch());
            co_return;
        }
        Transform* waypoint = &curWayPoint->transform();
        const Vec3 point = waypoint->position();
        const float distance = Math::Distance(point, myTransform->position());
        const int index = waypointRoute->IndexOf(waypoint);
        // IndexOf counts from zero, so in a one-way route of four waypoints the last has index 3.
        const bool lastOfOneWay = patrolOnce && index == static_cast<int>(waypointRoute->Count()) - 1;
        if (distance < pickNextDestDist && (lastOfOneWay || waypointRoute->Count() == 1)) {
            speedAmt = 0;
            // Anchors the watch at the end of the route; otherwise the character would walk back
            // to its old start position.
            startPosition = point;
            StartRoutine("StandWatch", StandWatch());
            co_return;
        }
        if (distance < pickNextDestDist && !lastOfOneWay) {
            Transform* next = PickNextWaypoint(waypoint, index);
            curWayPoint = Ref<GameObject>(next ? next->gameObject() : nullptr);
            // A spawned character set to run does so only as far as the first waypoint it reaches,
            // then walks.
            if (spawned) walkOnPatrol = true;
        }

        UpdateAttackRange();
        IgnorePlayerCollisions();
        CanSeeTarget();
        if (Engaged()) {
            co_await Wait::Finished(StartRoutine("AttackTarget", AttackTarget()));
            co_await DecisionWait();
            // Starts the cycle over, because the waypoint and distance read above may be long out
            // of date after an engagement.
            continue;
        }
        FindClosestTarget();
        if (attackTime < Time::time()) {
            // The order names the waypoint read this cycle, even on the cycle it is reached.
            const float patrolSpeed = walkOnPatrol ? walkSpeed : runSpeed;
            if (orderedMove) {
                if (followPlayer) {
                    speedAmt = patrolSpeed;
                    TravelToPoint(point);
                } else {
                    TravelToPoint(startPosition);
                }
            } else if (followPlayer) {
                if (playerObj && Math::Distance(playerObj->transform().position(), myTransform->position()) >
                                     pickNextDestDist) {
                    FollowSpeed();
                    TravelToPoint(playerObj->transform().position());
                } else {
                    StopMoving();
                }
            } else {
                speedAmt = patrolSpeed;
                TravelToPoint(point);
            }
        }
        co_await DecisionWait();
    }
}

// Pursues and fires at the target until it is gone, out of range or given up. A hunter skips the
// range and give-up tests, so it leaves only when it has no target at the top of a cycle.
Routine AI::AttackTarget() {
    engaging_ = true;
    // Each engagement counts firstShotDelay anew from its own first sight of the target.
    sightedTime_ = -1;
    while (true) {
        if (Time::timeSinceLevelLoad() < 1) co_await Wait::Seconds(1);
        // A target character whose AI component is disabled counts as dead; a hunter ignores this,
        // as it goes back to the player below.
        if (!target || (TargetAIComponent && !TargetAIComponent->enabled() && !huntPlayer)) {
            damaged = heardPlayer = heardTarget = false;
            timeout = 0;
            TargetAIComponent = Ref<AI>();
            // A dead character's body is no target: kept, it would stop the character from
            // hearing the player until the body is removed.
            target = Ref<GameObject>();
            break;
        }
        Taunt();
        Alert();
        const float distance = Math::Distance(myTransform->position(), target->transform().position());
        if (huntPlayer) {
            InitializeAnim();
            if (playerObj) target = playerObj;
            speedAmt = runSpeed;
            TravelToPoint(target->transform().position());
        } else {
            if ((heardPlayer && (TargetIsPlayer() || TargetIsLean())) || heardTarget) {
                InitializeAnim();
                speedAmt = runSpeed;
                SearchTarget();
            }
            if (distance > attackRangeAmt) {
                target = Ref<GameObject>();
                speedAmt = walkSpeed;
                break;
            }
        }

        GameObject* lean = LeanObject();
        // Noted before the sight test, so it holds the target's present place on every cycle, seen
        // or not.
        lastVisibleTargetPosition = pursueTarget && lean ? lean->transform().position() : TargetAimPoint();
        CanSeeTarget();
        const float now = Time::time();
        if (targetVisible && target) {
            // Each sighting renews the pursuit: a target last seen at 20 s is searched for until
            // 26 s.
            timeout = now + kPursuitTime;
            // Set once per engagement; losing sight and regaining it does not bring the delay
            // back.
            if (sightedTime_ < 0) sightedTime_ = now;
            if (distance > shootRange) {
                if (!huntPlayer) SearchTarget();
            } else {
                // A turn already under way is left to finish, since it follows the moving target
                // itself.
                if (!turning) StartTurn(lastVisibleTargetPosition, 20, 2, true);
                speedAmt = 0;
                SetSpeed(0);
                if (agent) agent->speed = 0;
            }
            InitializeAnim();
            speedAmt = runSpeed;
            const Vec3 eye = myTransform->position() + myTransform->up() * eyeHeight;
            Vec3 aim = lastVisibleTargetPosition - eye;
            // Flattened so that a height difference does not count against shootAngle. At the
            // default 3 degrees, a target 10 m ahead and 0.5 m to the side is about 2.9 degrees
            // off and can be fired at; at 0.6 m, about 3.4 degrees, it cannot.
            aim.y = 0;
            const float aimAngle = Math::Angle(myTransform->forward(), aim);
            if (distance < shootRange && aimAngle < shootAngle && now >= sightedTime_ + firstShotDelay) {
                if (attackFinished) {
                    co_await Wait::Finished(StartRoutine("Shoot", Shoot()));
                    co_await CycleWait();
                    continue;
                }
                speedAmt = 0;
                SetSpeed(0);
                StopAgent();
            }
        } else if (!huntPlayer && attackFinished) {
            if (timeout <= now) {  // given up
                // Clearing alertTaunt lets the alert sound again in the next engagement.
                heardPlayer = heardTarget = alertTaunt = false;
                speedAmt = 0;
                SetSpeed(0);
                StopAgent();
                target = Ref<GameObject>();
                break;
            }
            InitializeAnim();
            speedAmt = runSpeed;
            SetSpeed(runSpeed);
            SearchTarget();
        }
        co_await CycleWait();
    }
    engaging_ = false;
}

// One shot from pose to recovery. attackFinished stays false throughout, which keeps the
// engagement from starting another shot or giving up the target meanwhile.
Routine AI::Shoot() {
    attackFinished = false;
    if (!useAnimator && !IsCivilian()) CrossFade("shoot");
    speedAmt = 0;
    SetSpeed(0);
    StopAgent();
    if (useAnimator) {
        SetAnimState(AnimState::Shooting);
        if (AnimatorComponent) AnimatorComponent->SetTrigger("Attack");
    }
    ShowShotTell(true);
    co_await Wait::Seconds(delayShootTime);
    ShowShotTell(false);

    if (AttackComponent) AttackComponent->Fire();
    if (cancelAttackTaunt && vocalFx) vocalFx->Stop();
    attackTime = Time::time() + 2;
    if (useAnimator) {
        co_await Wait::Seconds(delayShootTime + Random::Range(shotDuration, shotDuration + 0.75f));
    } else {
        const float clip = AnimationComponent ? AnimationComponent->ClipLength("shoot") : 0;
        // With a clip of 0.5 s and the default timings, the pause after the round is 0.5 + 0.35
        // plus up to 0.75, so between 0.85 and 1.6 s.
        co_await Wait::Seconds(clip + delayShootTime +
                               Random::Range(shotDuration, shotDuration + randShotDelay));
    }
    attackFinished = true;
    if (useAnimator) SetAnimState(AnimState::Idle);
}

// Turns the body in place for at most turnTimer seconds, stopping the agent first so that it does
// not walk on while turning.
Routine AI::RotateTowards(Vec3 point, float rotationSpeed, float turnTimer, bool attacking) {
    const float startTime = Time::time();
    SetSpeed(0);
    StopAgent();
    while (Time::time() < startTime + turnTimer && !cancelRotate) {
        turning = true;
        if (pursueTarget) {
            if (GameObject* lean = LeanObject()) point = lean->transform().position();
        } else if (target && attacking &&
                   (TargetIsPlayer() || (TargetAIComponent && TargetAIComponent->enabled()))) {
            lastVisibleTargetPosition = TargetAimPoint();
        } else {
            lastVisibleTargetPosition = point;
        }
        const Vec3 position = myTransform->position();
        const float dx = lastVisibleTargetPosition.x - position.x;
        const float dz = lastVisibleTargetPosition.z - position.z;
        if (dx == 0 || dz == 0) break;
        const Quat facing = Math::LookRotation(Vec3(dx, 0, dz));
        // The step is a share of the angle still left, so the turn slows as it closes: at speed 20
        // and 60 frames a second it is a third, taking 90 degrees to 60, then 40.
        const Quat turned = Math::Slerp(myTransform->rotation(), facing, rotationSpeed * Time::deltaTime());
        // Only the yaw is kept, so the body stays upright.
        myTransform->SetRotation(Math::Euler(0, Math::EulerAngles(turned).y, 0));
        co_await Wait::NextFrame();
    }
    turning = false;
    // Lowered on the way out, so that one cancel ends one turn and not the next as well.
    cancelRotate = false;
}

// ---------------------------------------------------------------------------------------
// Shared steps

void AI::UpdateAttackRange() {
    // attackedTime starts at -16, so at time 0 the test is 0 < -10 and a fresh character does not
    // count as hit.
    attackRangeAmt = Time::time() < attackedTime + kHurtTime ? kHurtRangeFactor * attackRange : attackRange;
}

void AI::IgnorePlayerCollisions() {
    // Called every cycle, this retries until the player is active and has a capsule, then does its
    // work once.
    if (collisionState || !playerObj || !playerObj->activeInHierarchy() || !HasPlayerCapsule()) return;
    const Collider* capsule = FPSWalker->capsule.Get();
    for (const Ref<Collider>& c : colliders)
        if (c) Physics::IgnoreCollision(c.Get(), capsule);
    collisionState = true;
}

void AI::FindClosestTarget() {
    if (RegistryComponent)
        RegistryComponent->FindClosestTarget(gameObject(), *this, myTransform->position(), attackRangeAmt,
                                             factionNum);
}

bool AI::PatrolsRoute() const {
    // A route of one waypoint does not count: Patrol turns it into a watch on arrival.
    return !huntPlayer && waypointRoute && waypointRoute->Count() > 1 && curWayPoint;
}

void AI::ShowShotTell(bool shown) {
    if (shotTell && shotTell->activeSelf() != shown) shotTell->SetActive(shown);
}

void AI::StartTurn(Vec3 point, float rotationSpeed, float turnTimer, bool attacking) {
    // The old turn is stopped first, or both would write the rotation in the same frame.
    StopRoutine("RotateTowards");
    StartRoutine("RotateTowards", RotateTowards(point, rotationSpeed, turnTimer, attacking));
}
