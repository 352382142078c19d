/*
 * Prepares a computer-controlled character for play: its sounds, animation, links to the player
 * and registry, and the start of its behaviour routine. OnEnable resets the state left by a
 * previous life, so it must hold for a recycled body as well as a new one, while OnStart decides
 * whether the character stays and enters it in the registry. A character placed in the scene
 * starts its routine from OnEnable. One released by a spawner is first given its orders through
 * OnSpawned and then waits for StartSpawnRoutine. Both ways need linked_, which records whether
 * OnEnable found a player.
 */
#include "ai/AI.h"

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
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/NpcAttack.h"
#include "platform/fps/NpcRegistry.h"
#include "platform/fps/NpcSpawner.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerWalker.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/WaypointGroup.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "shooting/CameraControl.h"

namespace {
constexpr int kDecisionPhases = 18;  // a 60 Hz frame apart over one interval
}  // namespace

SNIPER_COMPONENT(AI)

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
    v.Field("firstShotDelay", firstShotDelay);
    v.Field("shotTell", shotTell);
    v.Field("randShotDelay", randShotDelay);
    v.Field("eyeHeight", eyeHeight);
}

// ---------------------------------------------------------------------------------------
// Set-up and registration

void AI::OnEnable() {
    myTransform = &transform();
    upVec = Vec3(0, 1, 0);
    // Taken at every enabling, so a recycled body starts from its new place and not from where it
    // last stood.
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
    behaviour_ = Behaviour::None;
    engaging_ = false;

    SetUpSounds();
    searchMask = kSightLayers;
    // Must be settled before SetUpAnimation, which uses objectWithAnims without a check.
    if (!objectWithAnims) objectWithAnims = Ref<GameObject>(gameObject());
    SetUpAnimation();

    linked_ = LinkPlayer();
    // Returning here leaves the attack and health components unset and starts no routine.
    // StartSpawnRoutine tests the same flag, so a spawner cannot start such a character either.
    if (!linked_) {
        Log::Warning("AI on '" + gameObject()->name +
                     "': no player found through the main camera; the character stays idle.");
        return;
    }
    AttackComponent = Ref<NpcAttack>(gameObject()->GetComponent<NpcAttack>());
    HealthComponent = Ref<CharacterDamage>(gameObject()->GetComponent<CharacterDamage>());
    std::vector<Collider*> found;
    gameObject()->GetComponentsInChildren<Collider>(found, true);
    // Replaces the whole list, so enabling the body again does not pile up duplicates.
    colliders.assign(found.begin(), found.end());

    // Each life starts again from the configured range.
    attackRangeAmt = attackRange;
    if (useAnimator)
        SetAnimState(AnimState::Idle);
    else
        CrossFade("idle");
    // A spawned character is left for StartSpawnRoutine to start. For the others, old routines are
    // stopped first so that only one SpawnNPC runs.
    if (!spawned) {
        StopAllRoutines();
        StartSpawn();
    }
}

// The engine stops the routines here; the per-frame steps stop with them.
void AI::OnDisable() {
    footstepsOn_ = turnModel_ = false;
    ShowShotTell(false);  // a shot cut short by death leaves no glint on the body
    // HealthComponent is still empty if no player was ever linked, hence the first test.
    if (HealthComponent && HealthComponent->dead()) UpdateState();  // no late update follows
}

void AI::OnStart() {
    RegistryComponent = Ref<NpcRegistry>(NpcRegistry::Find());
    NPCMgrObj = Ref<GameObject>(RegistryComponent ? RegistryComponent->gameObject() : nullptr);
    if (!RegistryComponent)
        Log::Warning("AI on '" + gameObject()->name + "': the scene has no '" + NpcRegistry::kObjectName +
                     "' with an NpcRegistry.");
    // Repeated because the view control's own links may have been filled in since OnEnable. The
    // result is not stored, so linked_ keeps the answer from OnEnable.
    LinkPlayer();
    agent = Ref<NavMeshAgent>(gameObject()->GetComponent<NavMeshAgent>());
    // randomSpawnChance is the share of characters kept: at 0.25, a draw of 0.6 removes this one
    // and a draw of 0.1 keeps it. Returning before the registration below keeps a removed
    // character out of the registry.
    if (Random::Value() > randomSpawnChance) {
        GameObject::Destroy(gameObject());
        return;
    }
    if (RegistryComponent) {
        RegistryComponent->Add(*this);
        // Characters released together would decide in the same frame, every interval:
        // each takes the next phase of the interval in order of joining.
        const size_t place = RegistryComponent->Npcs.size() - 1;
        // The phases wrap after 18 characters: places 0 and 18 both get phase 0, while place 5
        // gets 5/18 of the interval.
        decisionPhase_ = static_cast<float>(place % kDecisionPhases) * (kDecisionInterval / kDecisionPhases);
    }
}

void AI::SetUpSounds() {
    // Re-enabling reuses the sources made before, so a recycled body does not gather them.
    SetUpSource(footstepsFx, footStepVol);
    // Speech has its own source apart from the footsteps, so each keeps its own volume.
    SetUpSource(vocalFx, vocalVol);
}

AudioSource* AI::SetUpSource(Ref<AudioSource>& source, float volume) {
    // A source that sits on another object does not count, so the character always plays through
    // one of its own. The settings below are applied again even to a reused source.
    if (!source || source->gameObject() != gameObject())
        source = Ref<AudioSource>(gameObject()->AddComponent<AudioSource>());
    AudioSource& s = *source;
    s.playOnAwake = false;
    s.loop = false;
    // Fully positional sound; with the linear rolloff below it fades out towards a distance of 10.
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
    // With an Animator, none of the clip settings below apply.
    if (useAnimator) {
        AnimatorComponent = Ref<Animator>(objectWithAnims->GetComponent<Animator>());
        return;
    }
    AnimationComponent = Ref<Animation>(objectWithAnims->GetComponent<Animation>());
    Animation* anim = AnimationComponent.Get();
    if (!anim) return;
    // Sets every clip to loop, so it has to come before the shoot clip is switched to play once.
    anim->SetWrapMode(WrapMode::Loop);
    const bool civilian = IsCivilian();
    // A civilian's shoot clip, if there is one, keeps the looping mode and its own speed.
    if (AnimationState* shoot = anim->State("shoot"); shoot && !civilian) {
        shoot->wrapMode = WrapMode::Once;
        shoot->speed = shootAnimSpeed;
    }
    // Puts the movement clips on a layer below the default 0, so that clips on higher layers take
    // precedence over them. Clips the model lacks are skipped.
    for (const char* name : {"idle", "walk", "run", "climb"})
        if (AnimationState* s = anim->State(name)) s->layer = -1;
    if (AnimationState* walk = anim->State("walk")) walk->speed = walkAnimSpeed;
    if (AnimationState* run = anim->State("run")) run->speed = runAnimSpeed;
    // Leaves nothing playing; OnEnable fades in the idle clip later, once a player has been
    // linked.
    anim->Stop();
}

// Tries the view control's links, then a player above the camera in the hierarchy, then any player
// in the scene. Returns false only when all three fail, and then leaves earlier links untouched.
// Weapons and walker are optional: either may end up empty while the result is true.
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
    // Needed when the player was found without the view control, or when the view control had no
    // weapon link yet.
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

// A null target clears the link. TargetAIComponent is also empty when the target has no brain or
// its brain is not an AI, so it must be tested separately from target.
void AI::SetTarget(Transform* newTarget, NpcBrain* targetBrain, float newTargetEyeHeight) {
    target = Ref<GameObject>(newTarget ? newTarget->gameObject() : nullptr);
    TargetAIComponent = Ref<AI>(targetBrain ? dynamic_cast<AI*>(&targetBrain->BrainComponent()) : nullptr);
    targetEyeHeight = newTargetEyeHeight;
}

// Has to run before OnEnable: it sets spawned, without which OnEnable would start the routine by
// itself. The spawner's orders replace the character's own patrol settings, so it walks its route
// and does not stand watch.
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
    // Without a player, OnEnable stopped before looking up the attack and health components, so
    // the routine must not run.
    if (linked_) StartSpawn();
}

// Does not stop an earlier run itself; OnEnable clears the routines before calling it.
void AI::StartSpawn() { StartRoutine("SpawnNPC", SpawnNPC()); }
