#include "ai/AI.h"

#include <cmath>
#include <utility>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/NpcAttack.h"
#include "platform/fps/NpcRegistry.h"
#include "platform/fps/NpcSpawner.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerWalker.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/WaypointGroup.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/math/Math.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "shooting/CameraControl.h"

SNIPER_COMPONENT(AI)

namespace {
constexpr float kDecisionInterval = 0.3f;  // seconds between decisions
constexpr int kDecisionPhases = 18;        // a 60 Hz frame apart over one interval
constexpr float kPursuitTime = 6;          // seconds a heard or seen target is pursued
constexpr float kHurtTime = 6;             // seconds a hit keeps the character alert
constexpr float kHurtRangeFactor = 6;      // range factor while alert after a hit
constexpr float kCrossFade = 0.3f;
constexpr float kHunterRange = 2048;
constexpr float kBehindDot = -0.45f;
constexpr float kPeekDistance = 2;
constexpr float kPeekLean = 0.1f;
constexpr float kCommandGap = 0.5f;  // seconds between accepted use commands, and joke presses
const char* const kCivilians[] = {"MaleCivilian02", "FemaleCivilian03"};
}  // namespace

void AI::Fields(FieldVisitor& v) {
    v.Field("useAnimator", useAnimator);
    v.Field("recycleNpcObjOnDeath", recycleNpcObjOnDeath);
    v.Field("objectWithAnims", objectWithAnims);
    v.Field("randomSpawnChance", randomSpawnChance);
    v.Field("runSpeed", runSpeed);
    v.Field("walkSpeed", walkSpeed);
    v.Field("walkAnimSpeed", walkAnimSpeed);
    v.Field("runAnimSpeed", runAnimSpeed);
    v.Field("idleYaw", idleYaw);
    v.Field("movingYaw", movingYaw);
    v.Field("factionNum", factionNum);
    v.Field("ignoreFriendlyFire", ignoreFriendlyFire);
    v.Field("huntPlayer", huntPlayer);
    v.Field("patrolOnce", patrolOnce);
    v.Field("walkOnPatrol", walkOnPatrol);
    v.Field("waypointRoute", waypointRoute);
    v.Field("firstWaypoint", firstWaypoint);
    v.Field("standWatch", standWatch);
    v.Field("followOnUse", followOnUse);
    v.Field("pickNextDestDist", pickNextDestDist);
    v.Field("vocalVol", vocalVol);
    v.Field("stayFx1", stayFx1);
    v.Field("stayFx2", stayFx2);
    v.Field("followFx1", followFx1);
    v.Field("followFx2", followFx2);
    v.Field("jokeFx", jokeFx);
    v.Field("jokeFx2", jokeFx2);
    v.Field("jokeActivate", jokeActivate);
    v.Field("tauntSnds", tauntSnds);
    v.Field("cancelAttackTaunt", cancelAttackTaunt);
    v.Field("tauntDelay", tauntDelay);
    v.Field("tauntChance", tauntChance);
    v.Field("tauntVol", tauntVol);
    v.Field("alertSnds", alertSnds);
    v.Field("alertVol", alertVol);
    v.Field("footSteps", footSteps);
    v.Field("footStepVol", footStepVol);
    v.Field("walkStepTime", walkStepTime);
    v.Field("runStepTime", runStepTime);
    v.Field("shootRange", shootRange);
    v.Field("attackRange", attackRange);
    v.Field("listenRange", listenRange);
    v.Field("shotDuration", shotDuration);
    v.Field("shootAnimSpeed", shootAnimSpeed);
    v.Field("sneakRangeMod", sneakRangeMod);
    v.Field("shootAngle", shootAngle);
    v.Field("delayShootTime", delayShootTime);
    v.Field("randShotDelay", randShotDelay);
    v.Field("eyeHeight", eyeHeight);
}

// ---------------------------------------------------------------------------------------
// Set-up and registration

void AI::OnEnable() {
    myTransform = &transform();
    upVec = Vec3(0, 1, 0);
    startPosition = transform().position();
    timeout = 0;
    attackedTime = -16;
    if (jokeFx) jokePlaying = -2 * jokeFx->length;  // counts as finished
    collisionState = false;
    // Routines of a previous life were stopped mid-way (a recycled body): no shot cycle or
    // turn is under way any more.
    attackFinished = true;
    turning = false;
    cancelRotate = false;

    SetUpSounds();
    searchMask = kSightLayers;
    if (!objectWithAnims) objectWithAnims = Ref<GameObject>(gameObject());
    SetUpAnimation();

    linked_ = LinkPlayer();
    if (!linked_) {
        Log::Warning("AI on '" + gameObject()->name +
                     "': no player found through the main camera; the character stays idle.");
        return;
    }
    AttackComponent = Ref<NpcAttack>(gameObject()->GetComponent<NpcAttack>());
    HealthComponent = Ref<CharacterDamage>(gameObject()->GetComponent<CharacterDamage>());
    std::vector<Collider*> found;
    gameObject()->GetComponentsInChildren<Collider>(found, true);
    colliders.assign(found.begin(), found.end());

    attackRangeAmt = attackRange;
    if (useAnimator)
        SetAnimState(0);
    else
        CrossFade("idle");
    if (!spawned) {
        StopAllRoutines();
        StartSpawn();
    }
}

void AI::OnStart() {
    RegistryComponent = Ref<NpcRegistry>(NpcRegistry::Find());
    NPCMgrObj = Ref<GameObject>(RegistryComponent ? RegistryComponent->gameObject() : nullptr);
    if (!RegistryComponent)
        Log::Warning("AI on '" + gameObject()->name + "': the scene has no '" + NpcRegistry::kObjectName +
                     "' with an NpcRegistry.");
    LinkPlayer();
    agent = Ref<NavMeshAgent>(gameObject()->GetComponent<NavMeshAgent>());
    if (Random::Value() > randomSpawnChance) {
        GameObject::Destroy(gameObject());
        return;
    }
    if (RegistryComponent) {
        RegistryComponent->Add(*this);
        // Characters released together would decide in the same frame, every interval:
        // each takes the next phase of the interval in order of joining.
        const size_t place = RegistryComponent->Npcs.size() - 1;
        decisionPhase_ = static_cast<float>(place % kDecisionPhases) * (kDecisionInterval / kDecisionPhases);
    }
}

void AI::SetUpSounds() {
    // Re-enabling reuses the sources made before, so a recycled body does not gather them.
    SetUpSource(footstepsFx, footStepVol);
    SetUpSource(vocalFx, vocalVol);
}

AudioSource* AI::SetUpSource(Ref<AudioSource>& source, float volume) {
    if (!source || source->gameObject() != gameObject())
        source = Ref<AudioSource>(gameObject()->AddComponent<AudioSource>());
    AudioSource& s = *source;
    s.playOnAwake = false;
    s.loop = false;
    s.spatialBlend = 1;
    s.volume = volume;
    s.pitch = 1;
    s.dopplerLevel = 0;
    s.bypassEffects = s.bypassListenerEffects = s.bypassReverbZones = true;
    s.maxDistance = 10;
    s.rolloffMode = AudioRolloffMode::Linear;
    return &s;
}

void AI::SetUpAnimation() {
    if (useAnimator) {
        AnimatorComponent = Ref<Animator>(objectWithAnims->GetComponent<Animator>());
        return;
    }
    AnimationComponent = Ref<Animation>(objectWithAnims->GetComponent<Animation>());
    Animation* anim = AnimationComponent.Get();
    if (!anim) return;
    anim->SetWrapMode(WrapMode::Loop);
    const bool civilian = IsCivilian();
    if (AnimationState* shoot = anim->State("shoot"); shoot && !civilian) {
        shoot->wrapMode = WrapMode::Once;
        shoot->speed = shootAnimSpeed;
    }
    for (const char* name : {"idle", "walk", "run"})
        if (AnimationState* s = anim->State(name)) s->layer = -1;
    if (AnimationState* walk = anim->State("walk")) walk->speed = walkAnimSpeed;
    if (AnimationState* run = anim->State("run")) run->speed = runAnimSpeed;
    anim->Stop();
}

bool AI::LinkPlayer() {
    // The player is the one the main camera's view control follows. Its own links are made
    // before its first frame, which may come after this character's set-up, so the player
    // and weapons are also looked up the way the view control does; a player still waiting
    // hidden for the mission to start has no live camera and is looked for directly.
    GameObject* found = nullptr;
    GameObject* weaponRoot = nullptr;
    if (Camera* cam = Camera::main()) {
        if (auto* view = cam->gameObject()->GetComponent<CameraControl>()) {
            found = view->playerObj.Get();
            weaponRoot = view->weaponObj.Get();
        }
        if (!found)
            if (auto* pc = cam->gameObject()->GetComponentInParent<PlayerCharacter>())
                found = pc->gameObject();
    }
    if (!found)
        if (auto* pc = FindObjectOfType<PlayerCharacter>(true)) found = pc->gameObject();
    if (!found) return false;
    playerObj = Ref<GameObject>(found);
    if (!weaponRoot)
        if (auto* pc = found->GetComponent<PlayerCharacter>()) weaponRoot = pc->weaponObj.Get();
    PlayerArsenalComponent =
        Ref<PlayerWeapons>(weaponRoot ? weaponRoot->GetComponentInChildren<PlayerWeapons>(true) : nullptr);
    FPSWalker = Ref<PlayerWalker>(found->GetComponent<PlayerWalker>());
    return true;
}

// ---------------------------------------------------------------------------------------
// Framework contract

NpcSpawner* AI::Spawner() const { return SpawnerComponent.Get(); }

void AI::SetTarget(Transform* newTarget, NpcBrain* targetBrain, float newTargetEyeHeight) {
    target = Ref<GameObject>(newTarget ? newTarget->gameObject() : nullptr);
    TargetAIComponent = Ref<AI>(targetBrain ? dynamic_cast<AI*>(&targetBrain->BrainComponent()) : nullptr);
    targetEyeHeight = newTargetEyeHeight;
}

void AI::OnSpawned(NpcSpawner& spawner, WaypointGroup* route, int first, bool hunt) {
    SpawnerComponent = Ref<NpcSpawner>(&spawner);
    spawned = true;
    waypointRoute = Ref<WaypointGroup>(route);
    firstWaypoint = first;
    walkOnPatrol = true;
    standWatch = false;
    huntPlayer = hunt;
}

void AI::StartSpawnRoutine() {
    if (linked_) StartSpawn();
}

void AI::StartSpawn() { StartRoutine("SpawnNPC", SpawnNPC()); }

// ---------------------------------------------------------------------------------------
// Points and target kinds

Vec3 AI::EyePoint() const { return myTransform->position() + upVec * eyeHeight; }

Vec3 AI::TargetAimPoint() const {
    const Transform& t = target->transform();
    return t.position() + t.up() * targetEyeHeight;
}

GameObject* AI::LeanObject() const { return FPSWalker ? FPSWalker->leanObj.Get() : nullptr; }

bool AI::TargetIsPlayer() const { return target && target.Get() == playerObj.Get(); }

bool AI::TargetIsLean() const { return target && target.Get() == LeanObject(); }

bool AI::HasPlayerCapsule() const { return FPSWalker && FPSWalker->capsule && playerObj; }

float AI::PlayerAimHeight() const { return HasPlayerCapsule() ? FPSWalker->capsule->height() * 0.25f : 0; }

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

    if ((factionNum != 1 || playerAttacked) && HasPlayerCapsule()) {
        const float aimHeight = PlayerAimHeight();
        const float playerDistance =
            Math::Distance(EyePoint(), playerObj->transform().position() + upVec * aimHeight);
        if (huntPlayer) TargetPlayer();
        if (!heardPlayer && !huntPlayer && HearPlayer(now, playerDistance)) return;
        if (playerDistance < attackRangeAmt) Peek(now, playerDistance);
    }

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
    Physics::RaycastAll(eye, targetDirection, hits, targetDistance, searchMask);
    sightBlocked = false;

    const bool sprinting = FPSWalker && FPSWalker->sprintActive;
    if (!huntPlayer && timeout < now && now > attackedTime + kHurtTime && isPlayer && !heardPlayer &&
        !sprinting && Math::Dot(targetDirection, myTransform->forward()) < kBehindDot) {
        sightBlocked = playerIsBehind = true;
        targetVisible = false;
        return;
    }
    playerIsBehind = false;

    if (!SightBlockedByHits()) {
        pursueTarget = isLean;
        targetVisible = true;
        return;
    }
    sightBlocked = true;
    if (TargetAIComponent && !huntPlayer && TargetAIComponent->attackTime > now &&
        Math::Distance(myTransform->position(), TargetAIComponent->transform().position()) < listenRange) {
        timeout = now + kPursuitTime;  // heard the other character shoot
        heardTarget = true;
    }
    targetVisible = false;
}

bool AI::HearPlayer(float now, float playerDistance) {
    if (now <= FPSWalker->dropTime + 2.5f || playerDistance >= listenRange) return false;
    if (target && !TargetIsPlayer() && !TargetIsLean()) return false;
    WeaponBehavior* weapon =
        PlayerArsenalComponent ? PlayerArsenalComponent->CurrentWeaponBehavior() : nullptr;
    if (!weapon) return false;
    ActiveWeaponComponent = Ref<WeaponBehavior>(weapon);
    if (now >= weapon->shootStartTime + 2 || weapon->silentShots) return false;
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

bool AI::SightBlockedByHits() {
    // The hits are walked in the order the cast returned them: the first obstacle or
    // target part decides.
    const Transform& targetTransform = target->transform();
    for (const RaycastHit& hit : hits) {
        const Transform* t = hit.transform();
        if (!t) continue;
        const bool onTarget = t->IsChildOf(targetTransform);
        if (!onTarget && !t->IsChildOf(*myTransform)) return true;
        if (onTarget) {
            attackHit = hit;
            return false;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Movement

void AI::SearchTarget() {
    if (!attackFinished) return;
    if (!TargetIsPlayer() && !TargetIsLean() && !(TargetAIComponent && TargetAIComponent->enabled())) {
        timeout = 0;
        damaged = false;
        return;
    }
    if (huntPlayer || !target) return;
    speedAmt = runSpeed;
    TravelToPoint(target->transform().position());
}

void AI::TravelToPoint(Vec3 point) {
    if (!attackFinished || !agent) return;
    agent->SetDestination(point);
    agent->isStopped = false;
    agent->speed = speedAmt;
    SetSpeed(speedAmt);
}

void AI::SetSpeed(float speed) {
    const bool hasPath = agent && agent->hasPath();
    if (speed > walkSpeed && hasPath) {
        useAnimator ? SetAnimState(2) : CrossFade("run");
        stepInterval = runStepTime;
    } else if (speed > 0 && hasPath) {
        useAnimator ? SetAnimState(1) : CrossFade("walk");
        stepInterval = walkStepTime;
    } else {
        if (!useAnimator)
            CrossFade("idle");
        else if (attackFinished && attackTime < Time::time())
            SetAnimState(0);
        stepInterval = -1;
    }
}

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

// ---------------------------------------------------------------------------------------
// Commands

void AI::CommandNPC() {
    const float now = Time::time();
    if (factionNum == 1 && followOnUse && now > commandedTime + kCommandGap) {
        orderedMove = cancelRotate = false;
        commandedTime = now;
        if (attackFinished && !turning && playerObj)
            StartTurn(playerObj->transform().position(), 10, 2, false);
        if (followPlayer) {
            PlayLine(stayFx1, stayFx2);
            startPosition = transform().position();
            followPlayer = false;
        } else {
            PlayLine(followFx1, followFx2);
            followPlayer = true;
        }
    }
    if (!jokeFx || factionNum != 1 || !followOnUse) return;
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
    target = Ref<GameObject>();
    factionNum = faction;
}

// ---------------------------------------------------------------------------------------
// Timed behaviours

Wait::Awaiter AI::CycleWait() { return animInit ? Wait::NextFrame() : DecisionWait(); }

Wait::Awaiter AI::DecisionWait() {
    return Wait::Seconds(kDecisionInterval + std::exchange(decisionPhase_, 0.0f));
}

Routine AI::SpawnNPC() {
    co_await Wait::Seconds(0.1f);
    agent = Ref<NavMeshAgent>(gameObject()->GetComponent<NavMeshAgent>());
    if (agent) {
        agent->SetEnabled(false);
        agent->SetEnabled(true);
        agent->speed = walkOnPatrol ? walkSpeed : runSpeed;
        agent->acceleration = 60;
        if (!agent->isOnNavMesh()) co_await Wait::NextFrame();
    }
    if (!agent || !agent->isOnNavMesh()) {
        Log::Warning(kNoNavMeshMessage);
        co_return;
    }
    spawnTime = Time::time();
    // A character that becomes a hunter spawns again: one set of steps, one model turn.
    StopRoutine("PlayFootSteps");
    StartRoutine("PlayFootSteps", PlayFootSteps());
    if (objectWithAnims && objectWithAnims.Get() != gameObject()) {
        StopRoutine("UpdateModelYaw");
        StartRoutine("UpdateModelYaw", UpdateModelYaw());
    }

    if (huntPlayer) {
        factionNum = 2;
        TargetPlayer();
        if (target) lastVisibleTargetPosition = TargetAimPoint();
        attackRange = kHunterRange;
        StartRoutine("AttackTarget", AttackTarget());
        speedAmt = runSpeed;
        if (playerObj) TravelToPoint(playerObj->transform().position());
        co_return;
    }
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

Routine AI::StandWatch() {
    while (true) {
        if (huntPlayer) {
            StartSpawn();
            co_return;
        }
        UpdateAttackRange();
        IgnorePlayerCollisions();
        CanSeeTarget();
        if (Engaged()) {
            co_await Wait::Finished(StartRoutine("AttackTarget", AttackTarget()));
        } else {
            FindClosestTarget();
        }
        if (attackTime < Time::time()) {
            const Vec3 position = myTransform->position();
            if (!followPlayer || orderedMove) {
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

Routine AI::Patrol() {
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
        const bool lastOfOneWay = patrolOnce && index == static_cast<int>(waypointRoute->Count()) - 1;
        if (distance < pickNextDestDist && (lastOfOneWay || waypointRoute->Count() == 1)) {
            speedAmt = 0;
            startPosition = point;
            StartRoutine("StandWatch", StandWatch());
            co_return;
        }
        if (distance < pickNextDestDist && !lastOfOneWay) {
            Transform* next = PickNextWaypoint(waypoint, index);
            curWayPoint = Ref<GameObject>(next ? next->gameObject() : nullptr);
            if (spawned) walkOnPatrol = true;
        }

        UpdateAttackRange();
        IgnorePlayerCollisions();
        CanSeeTarget();
        if (Engaged()) {
            co_await Wait::Finished(StartRoutine("AttackTarget", AttackTarget()));
            co_await DecisionWait();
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

Routine AI::AttackTarget() {
    while (true) {
        if (Time::timeSinceLevelLoad() < 1) co_await Wait::Seconds(1);
        if (!target || (TargetAIComponent && !TargetAIComponent->enabled() && !huntPlayer)) {
            damaged = heardPlayer = heardTarget = false;
            timeout = 0;
            TargetAIComponent = Ref<AI>();
            // A dead character's body is no target: kept, it would stop the character from
            // hearing the player until the body is removed.
            target = Ref<GameObject>();
            co_return;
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
                co_return;
            }
        }

        GameObject* lean = LeanObject();
        lastVisibleTargetPosition = pursueTarget && lean ? lean->transform().position() : TargetAimPoint();
        CanSeeTarget();
        const float now = Time::time();
        if (targetVisible && target) {
            timeout = now + kPursuitTime;
            if (distance > shootRange) {
                if (!huntPlayer) SearchTarget();
            } else {
                if (!turning) StartTurn(lastVisibleTargetPosition, 20, 2, true);
                speedAmt = 0;
                SetSpeed(0);
                if (agent) agent->speed = 0;
            }
            InitializeAnim();
            speedAmt = runSpeed;
            const Vec3 eye = myTransform->position() + myTransform->up() * eyeHeight;
            Vec3 aim = lastVisibleTargetPosition - eye;
            aim.y = 0;
            const float aimAngle = Math::Angle(myTransform->forward(), aim);
            if (distance < shootRange && aimAngle < shootAngle) {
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
                heardPlayer = heardTarget = alertTaunt = false;
                speedAmt = 0;
                SetSpeed(0);
                StopAgent();
                target = Ref<GameObject>();
                co_return;
            }
            InitializeAnim();
            speedAmt = runSpeed;
            SetSpeed(runSpeed);
            SearchTarget();
        }
        co_await CycleWait();
    }
}

Routine AI::Shoot() {
    attackFinished = false;
    if (!useAnimator && !IsCivilian()) CrossFade("shoot");
    speedAmt = 0;
    SetSpeed(0);
    StopAgent();
    if (useAnimator) {
        SetAnimState(3);
        if (AnimatorComponent) AnimatorComponent->SetTrigger("Attack");
    }
    co_await Wait::Seconds(delayShootTime);

    if (AttackComponent) AttackComponent->Fire();
    if (cancelAttackTaunt && vocalFx) vocalFx->Stop();
    attackTime = Time::time() + 2;
    if (useAnimator) {
        co_await Wait::Seconds(delayShootTime + Random::Range(shotDuration, shotDuration + 0.75f));
    } else {
        const float clip = AnimationComponent ? AnimationComponent->ClipLength("shoot") : 0;
        co_await Wait::Seconds(clip + delayShootTime +
                               Random::Range(shotDuration, shotDuration + randShotDelay));
    }
    attackFinished = true;
    if (useAnimator) SetAnimState(0);
}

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
        const Quat turned = Math::Slerp(myTransform->rotation(), facing, rotationSpeed * Time::deltaTime());
        myTransform->SetRotation(Math::Euler(0, Math::EulerAngles(turned).y, 0));
        co_await Wait::NextFrame();
    }
    turning = false;
    cancelRotate = false;
}

Routine AI::UpdateModelYaw() {
    while (true) {
        if (objectWithAnims) {
            const float goal = stepInterval > 0 ? movingYaw : idleYaw;
            yawAmt = Math::MoveTowards(yawAmt, goal, 180 * Time::deltaTime());
            objectWithAnims->transform().SetLocalRotation(Math::Euler(0, yawAmt, 0));
        }
        co_await Wait::NextFrame();
    }
}

Routine AI::PlayFootSteps() {
    while (true) {
        if (!footSteps.empty() && stepInterval > 0 && footstepsFx) {
            footstepsFx->pitch = 1;
            footstepsFx->volume = footStepVol;
            footstepsFx->clip = footSteps[Random::Range(0, static_cast<int>(footSteps.size()))];
            footstepsFx->Play();
        }
        if (stepInterval > 0)
            co_await Wait::Seconds(stepInterval);
        else
            co_await Wait::NextFrame();
    }
}

// ---------------------------------------------------------------------------------------
// Shared steps

void AI::UpdateAttackRange() {
    attackRangeAmt = Time::time() < attackedTime + kHurtTime ? kHurtRangeFactor * attackRange : attackRange;
}

void AI::IgnorePlayerCollisions() {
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

void AI::StartTurn(Vec3 point, float rotationSpeed, float turnTimer, bool attacking) {
    StopRoutine("RotateTowards");
    StartRoutine("RotateTowards", RotateTowards(point, rotationSpeed, turnTimer, attacking));
}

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
// Animation and sound

bool AI::IsCivilian() const {
    for (const char* name : kCivilians)
        if (gameObject()->name == name) return true;
    return false;
}

void AI::CrossFade(const char* clip) {
    if (!useAnimator && AnimationComponent) AnimationComponent->CrossFade(clip, kCrossFade);
}

void AI::SetAnimState(int32_t state) {
    if (useAnimator && AnimatorComponent) AnimatorComponent->SetInteger("AnimState", state);
}

bool AI::JokePlaying(float now) const { return jokeFx && jokePlaying + jokeFx->length >= now; }

void AI::PlayLine(const ClipRef& first, const ClipRef& second) {
    if ((!first && !second) || JokePlaying(Time::time())) return;
    // With only one clip of the pair authored, that one is the line.
    const ClipRef& chosen = Random::Value() > 0.5f ? first : second;
    PlayVoice(chosen ? chosen : (first ? first : second));
}

void AI::PlayVoice(const ClipRef& clip) {
    if (!vocalFx || !clip) return;
    vocalFx->clip = clip;
    vocalFx->pitch = Random::Range(0.94f, 1.0f);
    vocalFx->spatialBlend = 1;
    vocalFx->Play();
}

void AI::PlayVocal(const std::vector<ClipRef>& clips, float volume) {
    if (!vocalFx) return;
    vocalFx->volume = volume;
    vocalFx->pitch = Random::Range(0.94f, 1.0f);
    vocalFx->spatialBlend = 1;
    vocalFx->clip = clips[Random::Range(0, static_cast<int>(clips.size()))];
    vocalFx->Play();
}
