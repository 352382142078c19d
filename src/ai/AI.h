#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/fps/NpcBrain.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

class Animation;
class Animator;
class AudioSource;
class CharacterDamage;
class Collider;
class NavMeshAgent;
class NpcAttack;
class NpcRegistry;
class NpcSpawner;
class PlayerWalker;
class PlayerWeapons;
class WaypointGroup;
class WeaponBehavior;
struct AudioClip;

// A non-player character's mind: sight along rays, hearing of shots, target choice with
// the NPC registry, orders to its navigation agent, locomotion animation, voice and
// footsteps. Behaviour over time runs as timed routines (spawn, stand watch, patrol,
// attack, shoot, turn); the model's yaw and the footsteps are stepped once a frame after
// the routines, from spawn on; perception is polled about every 0.3 s.
//
// Objects the character remembers across frames (targets, waypoints) are held as
// object handles; a "transform" in the design is the handle's transform.
//
// The members are defined in one file per concern:
//   AI.cpp               fields, set-up and registration, the NpcBrain contract
//   AIPerception.cpp     sight and hearing (CanSeeTarget), target and aim points
//   AIMovement.cpp       navigation orders, locomotion speed, waypoints, use commands
//   AIBehaviours.cpp     the decision routines (spawn, stand watch, patrol, attack, shoot,
//                        turn) and the steps they share
//   AIAnimationSound.cpp model yaw and footstep steps, clips, animator state, voice
//   AIState.cpp          the named state derived from the routines and flags, its trace
class AI : public Component, public NpcBrain {
public:
    using ClipRef = std::shared_ptr<AudioClip>;

    // Values of the animator's integer parameter "AnimState" (animator mode).
    enum class AnimState : int32_t { Idle = 0, Walk = 1, Run = 2, Shooting = 3 };

    // What the character is doing, by name: derived from the running routine and the
    // attention flags (CurrentState), never kept beside them. Spawn, watch, follow and
    // patrol are its main routines; hunt (a hunter running at the player), chase (a target
    // seen beyond shootRange), search (one heard, or lost from sight), shoot (aiming and
    // firing within shootRange) and attack (a hunter's strike) its engagement; hit for the
    // flinch of a hit taken; idle with no behaviour left.
    enum class State : uint8_t {
        Spawn,
        Watch,
        Follow,
        Patrol,
        Hunt,
        Chase,
        Search,
        Shoot,
        Attack,
        Hit,
        Dead,
        Idle
    };
    static const char* StateName(State state);
    // A few compares: it runs every frame for every character.
    State CurrentState() const;

    // --- Set-up and links ---
    bool spawned = false;  // made by a spawner: it starts the spawn routine, not set-up
    Ref<GameObject> playerObj;
    Ref<GameObject> NPCMgrObj;
    Ref<PlayerWalker> FPSWalker;
    Ref<NpcAttack> AttackComponent;
    Ref<PlayerWeapons> PlayerArsenalComponent;
    Ref<WeaponBehavior> ActiveWeaponComponent;
    Ref<CharacterDamage> HealthComponent;
    Ref<NpcSpawner> SpawnerComponent;
    Ref<NpcRegistry> RegistryComponent;
    Ref<AI> TargetAIComponent;  // null while the target is the player
    Ref<NavMeshAgent> agent;
    std::vector<Ref<Collider>> colliders;
    bool collisionState = false;  // collisions with the player's capsule are off

    // --- Animation ---
    Ref<Animation> AnimationComponent;
    Ref<Animator> AnimatorComponent;
    bool useAnimator = false;  // "AnimState" + "Attack" instead of clips idle/walk/run/shoot
    bool recycleNpcObjOnDeath = false;
    Ref<GameObject> objectWithAnims;  // model object; own object when unset
    float randomSpawnChance = 1;
    float runSpeed = 6;
    float walkSpeed = 1;
    float walkAnimSpeed = 1;
    float runAnimSpeed = 1;
    float speedAmt = 1;  // speed most recently commanded
    float lastRunTime = 0;
    float idleYaw = 0;    // model yaw (degrees) while standing
    float movingYaw = 0;  // model yaw while walking or running
    float yawAmt = 0;

    // --- Allegiance ---
    int32_t factionNum = 1;
    bool ignoreFriendlyFire = false;
    bool playerAttacked = false;
    float attackedTime = -16;
    Transform* myTransform = nullptr;  // own transform (lives as long as this component)
    Vec3 upVec{0, 1, 0};

    // --- Patrol, watch and orders ---
    bool huntPlayer = false;
    bool patrolOnce = false;
    bool walkOnPatrol = true;
    Ref<GameObject> curWayPoint;
    Ref<WaypointGroup> waypointRoute;
    int32_t firstWaypoint = 1;  // one-based
    bool standWatch = false;
    bool followPlayer = false;
    bool followOnUse = false;
    bool orderedMove = false;
    bool animInit = false;
    bool animInitialized = false;
    float commandedTime = 0;
    float talkedTime = 0;
    bool countBackwards = false;
    float pickNextDestDist = 2.5f;
    Vec3 startPosition{0, 0, 0};
    float spawnTime = 0;

    // --- Voice ---
    float vocalVol = 0.7f;
    ClipRef stayFx1, stayFx2, followFx1, followFx2, jokeFx, jokeFx2;
    int32_t jokeActivate = 33;
    float jokePlaying = 0;
    int32_t jokeCount = 0;
    std::vector<ClipRef> tauntSnds;
    bool cancelAttackTaunt = false;
    float lastTauntTime = 0;
    float tauntDelay = 2;
    float tauntChance = 0.5f;
    float tauntVol = 0.7f;
    std::vector<ClipRef> alertSnds;
    float alertVol = 0.7f;
    bool alertTaunt = false;
    Ref<AudioSource> vocalFx;
    Ref<AudioSource> footstepsFx;

    // --- Footsteps ---
    std::vector<ClipRef> footSteps;
    float footStepVol = 0.5f;
    float walkStepTime = 1;
    float runStepTime = 1;
    float stepInterval = 0;  // -1 while standing

    // --- Combat ---
    float shootRange = 15;         // metres: within it the character stops and fires
    float attackRange = 30;        // metres: authored detection and pursuit range
    float listenRange = 30;        // metres: hears the player's (and its target's) shots within it
    float shotDuration = 0;        // seconds: least extra pause after a shot
    float shootAnimSpeed = 1;      // playback speed of the "shoot" clip
    float attackRangeAmt = 30;     // metres: the range of the moment (attackRange, x6 after a hit)
    float sneakRangeMod = 0.4f;    // factor on the range a crouching player is noticed at
    float shootAngle = 3;          // degrees: widest angle between facing and target it fires at
    float delayShootTime = 0.35f;  // seconds from the shooting pose to the round
    // Seconds from the first sight of a target in an engagement to the earliest shot at it.
    float firstShotDelay = 0;
    // Shown while a shot is readied (from the shooting pose to the round): a scope's glint.
    Ref<GameObject> shotTell;
    float randShotDelay = 0.75f;  // seconds: width of the random pause after a shot (clips)
    float eyeHeight = 0.4f;       // metres above the character's position

    // --- Attention ---
    Ref<GameObject> target;  // the player, the player's lean pivot or another character
    bool targetVisible = false;
    Vec3 targetPos{0, 0, 0};
    float attackTime = -16;  // counts as attacking until then (shot time + 2)
    bool attackFinished = true;
    bool turning = false;
    bool cancelRotate = false;
    float targetDistance = 0;
    Vec3 targetDirection{0, 0, 0};
    bool sightBlocked = false;
    bool playerIsBehind = false;
    float targetEyeHeight = 0;
    bool pursueTarget = false;  // the target is the player's lean pivot
    Vec3 lastVisibleTargetPosition{0, 0, 0};
    float timeout = 0;
    bool heardPlayer = false;
    bool heardTarget = false;
    bool damaged = false;
    uint32_t searchMask = 0;
    RaycastHit attackHit;  // valid in the frame of the sight test that set it

    // Layers the sight ray and the character's rounds meet. Content puts the level on the
    // default layer, characters and the player on their own; cover and props may have
    // layers of their own, which the rays meet as well.
    static constexpr int kLevelLayer = 0;
    static constexpr int kCharacterLayer = 10;
    static constexpr int kPlayerLayer = 11;
    static constexpr int kCoverLayer = 13;
    static constexpr int kPropLayer = 20;
    static constexpr uint32_t kSightLayers =
        LayerMask::GetMask({kLevelLayer, kCharacterLayer, kPlayerLayer, kCoverLayer, kPropLayer});
    static constexpr const char* kNoNavMeshMessage =
        "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition NPC "
        "closer to navmesh.";

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDisable() override;

    // --- Perception, movement and commands ---
    void CanSeeTarget();
    void SearchTarget();
    void TravelToPoint(Vec3 point);
    void SetSpeed(float speed);
    // Next waypoint of a back-and-forth walk; `index` is `current`'s place in the route.
    Transform* PickNextWaypoint(Transform* current, int index);
    void InitializeAnim();
    void CommandNPC() override;
    void GoToPosition(Vec3 point, bool runToPos);
    void ChangeFaction(int32_t faction);

    // --- Timed behaviours ---
    Routine SpawnNPC();
    Routine StandWatch();
    Routine Patrol();
    Routine AttackTarget();
    Routine Shoot();
    Routine RotateTowards(Vec3 point, float rotationSpeed, float turnTimer, bool attacking);
    // Once a frame from spawn on (plain steps, not routines: every character has them for
    // its whole life, and a routine's frame and slot cost more than the step itself).
    void UpdateModelYaw();
    void PlayFootSteps();
    bool footstepsActive() const { return footstepsOn_; }
    bool turnsModel() const { return turnModel_; }
    // Once a frame, and at death: notes a change of CurrentState (logged while the
    // engine's AITrace is on).
    void UpdateState();

    // --- NpcBrain ---
    Component& BrainComponent() override { return *this; }
    int Faction() const override { return factionNum; }
    float EyeHeight() const override { return eyeHeight; }
    bool IsHunter() const override { return huntPlayer; }
    float SneakRangeMod() const override { return sneakRangeMod; }
    bool HasHeardPlayer() const override { return heardPlayer; }
    bool IsDamaged() const override { return damaged; }
    bool IgnoresFriendlyFire() const override { return ignoreFriendlyFire; }
    bool IsPlayerBehind() const override { return playerIsBehind; }
    bool WasSpawned() const override { return spawned; }
    bool RecyclesOnDeath() const override { return recycleNpcObjOnDeath; }
    Vec3 LastVisibleTargetPosition() const override { return lastVisibleTargetPosition; }
    uint32_t SearchMask() const override { return searchMask; }
    NpcSpawner* Spawner() const override;
    void SetTarget(Transform* newTarget, NpcBrain* targetBrain, float newTargetEyeHeight) override;
    void SetLastVisibleTargetPosition(Vec3 position) override { lastVisibleTargetPosition = position; }
    void SetAttackedTime(float time) override { attackedTime = time; }
    void SetPlayerAttacked() override { playerAttacked = true; }
    void SetDamaged() override { damaged = true; }
    void OnSpawned(NpcSpawner& spawner, WaypointGroup* route, int first, bool hunt) override;
    void StartSpawnRoutine() override;

private:
    // Set-up steps.
    void SetUpSounds();
    AudioSource* SetUpSource(Ref<AudioSource>& source, float volume);
    void SetUpAnimation();
    bool LinkPlayer();

    // Points and target kinds.
    Vec3 EyePoint() const;
    Vec3 TargetAimPoint() const;
    GameObject* LeanObject() const;
    bool TargetIsPlayer() const;
    bool TargetIsLean() const;
    bool HasPlayerCapsule() const;
    float PlayerAimHeight() const;  // a quarter of the player's capsule height
    void TargetPlayer();
    bool HearPlayer(float now, float playerDistance);
    void Peek(float now, float playerDistance);
    bool SightBlockedBy(const RaycastHit* nearest);

    // Shared steps of the routines.
    bool Engaged() const { return (target && targetVisible) || heardPlayer || heardTarget; }
    void UpdateAttackRange();
    void IgnorePlayerCollisions();
    void FindClosestTarget();
    void FollowSpeed();
    void StopMoving();
    void StopAgent();
    void StartTurn(Vec3 point, float rotationSpeed, float turnTimer, bool attacking);
    bool PatrolsRoute() const;
    void ShowShotTell(bool shown);
    void Taunt();
    void Alert();
    // End of a decision cycle: one frame while animInit is raised, else 0.3 s.
    Wait::Awaiter CycleWait();
    // 0.3 s; the first one after registration also waits out the character's phase.
    Wait::Awaiter DecisionWait();
    void StartSpawn();

    // The state's change and its cause, for the trace.
    void ChangeState(State next);
    std::string StateReason(State from, State to) const;
    std::string SawTarget() const;
    std::string HeardTarget() const;
    std::string TargetName() const;

    // Animation and sound.
    bool IsCivilian() const;
    void CrossFade(const char* clip);
    // The clip of the gait: climbing up a slope, else running or walking.
    const char* GaitClip() const;
    void UpdateClimb();
    void SetAnimState(AnimState state);
    bool JokePlaying(float now) const;
    void PlayLine(const ClipRef& first, const ClipRef& second);
    void PlayVoice(const ClipRef& clip);
    void PlayVocal(const std::vector<ClipRef>& clips, float volume);
    static bool SoundOn();

    // Timings the files share.
    static constexpr float kDecisionInterval = 0.3f;  // seconds between decisions
    static constexpr float kPursuitTime = 6;          // seconds a heard or seen target is pursued
    static constexpr float kHurtTime = 6;             // seconds a hit keeps the character alert
    static constexpr float kFlinchTime = 0.35f;       // seconds a hit shows (the hit clip's length)
    // Rise over ground covered at which a moving character climbs (the post's ramp is 26
    // degrees, a rise of 0.49), and below which it walks again: apart, so it does not flicker.
    static constexpr float kClimbRise = 0.3f;
    static constexpr float kClimbEndRise = 0.12f;

    // Which main routine runs, as the routines themselves set it (the scheduler finds a
    // routine by name only by a search, too slow for every frame).
    enum class Behaviour : uint8_t { None, Spawn, Watch, Patrol };
    Behaviour behaviour_ = Behaviour::None;
    bool engaging_ = false;           // AttackTarget runs
    State state_ = State::Spawn;      // as last noted
    State beforeHit_ = State::Spawn;  // what the character did when the last hit came

    bool linked_ = false;       // set-up found the player
    float decisionPhase_ = 0;   // seconds the first decision wait is longer
    float sightedTime_ = -1;    // first sight of the target in this engagement (-1: none yet)
    bool footstepsOn_ = false;  // from spawn until the component is disabled
    bool turnModel_ = false;
    bool modelYawSet_ = false;  // the model has been turned to yawAmt since spawn
    double nextStepTime_ = 0;   // game time of the next footstep check
    bool running_ = false;      // the last speed set was a run
    bool climbing_ = false;     // going up a slope: the climb clip plays
    Vec3 lastPosition_{0};      // at the last frame's climb check
};
