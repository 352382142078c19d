#pragma once
#include "platform/engine/GameObject.h"
#include "platform/math/MathTypes.h"

class Animator;
class CameraAnimation;
class IronSights;
class MouseLook;
class PlayerCharacter;
class PlayerInput;
class PlayerWalker;
class PlayerWeapons;
class ThirdPersonBody;
class WeaponBehavior;
class WeaponSway;
class WorldRecenter;

// The player's view, on the main camera (whose parent is the camera rig with MouseLook
// and CameraAnimation). First person: the camera sits at the player's head with lean,
// stance, bob, roll and animation offsets. Third person: an over-the-shoulder camera
// orbits behind the player, kept out of walls by a sphere cast, and zooms. The camera
// toggle switches views (a press enters third person, a quick tap returns, holding it
// orbits freely); aiming a weapon with fpZoomForTp forces first person while it lasts.
// It also produces the landing dip passed to the weapon. Distances in metres, angles in
// degrees, times in seconds of game time.
class CameraControl : public Component {
public:
    static constexpr const char* kUsableTag = "Usable";
    static constexpr const char* kNoHitMarkTag = "NoHitMark";

    // Authored.
    Ref<GameObject> playerObj;                 // the player; the nearest PlayerCharacter above when not set
    Ref<ThirdPersonBody> PlayerBodyComponent;  // optional; taken from the player when not set
    bool constantLooking = false;              // third person always follows the aim (no idle orbit)
    bool allowThirdPerson = true, allowFirstPerson = true;
    float camSmoothSpeed = 0.075f;  // follow-point smoothing time in the player's normal place
    Vec2 offset{0, 0};              // third-person shoulder offset: x sideways, y height
    float minZoom = 1.45f, maxZoom = 10;
    float verticalMin = -25, verticalMax = 85;  // third-person pitch limits
    float sphereSizeTpCol = 0.3f;               // radius of the wall test
    float rayTestPadding = -0.5f;               // added to the wall correction
    float fpZoomHeadHeight = 1.27f;             // shoulder height eased to while returning to first person
    float tpModeSwitchZoomDist = 0.65f;         // distance at which the return to first person completes
    float landTime = 0.35f, landAmt = 1;        // landing dip length and rate
    int32_t clipMask = -1;                      // layers the wall test hits (the player's own capsule never)

    // Links, made before the first frame.
    Ref<GameObject> weaponObj;  // the weapon root, from the player's main component
    Ref<PlayerCharacter> PlayerMainComponent;
    Ref<PlayerWalker> FPSWalkerComponent;
    Ref<IronSights> SightsComponent;
    Ref<PlayerInput> InputComponent;
    Ref<WorldRecenter> RecenterComponent;    // optional
    Ref<MouseLook> MouseLookComponent;       // on the rig
    Ref<CameraAnimation> ViewAnimComponent;  // on the rig
    Ref<Animator> AnimatorComponent;         // optional, on this object
    Ref<WeaponSway> WeaponSwayComponent;
    Ref<PlayerWeapons> PlayerArsenalComponent;
    Ref<WeaponBehavior> CurrentWeaponComponent;  // refreshed every frame

    // View state.
    Vec3 CameraAnglesAnim{0, 0, 0};  // animated angle offsets, cleared when the clip ends
    Quat tempCamAngles{1, 0, 0, 0};  // last first-person local rotation
    float deltaAmt = 0;
    float returnSpeedAmt = 4;        // first-person roll return speed
    bool viewUnderwater = false;     // written by water zones
    bool thirdPersonActive = false;  // third person is wanted
    bool tpState = false;            // the third-person set-up has been applied
    bool tpSwitching = false;        // returning from third to first person
    bool tpScopeState = false;       // first person was forced by a scoped zoom
    float movingTime = -10;          // game time the player was last moved directly (a level start)

    // Follow point.
    Vec3 targetPos{1, 1, 1}, targetPos2{0, 0, 0}, camPos{0, 0, 0}, tempLerpPos{1, 1, 1};
    Vec3 dampVel{0, 0, 0};
    float lerpSpeedAmt = 0;
    float dampOrg = 0, dampVelocity = 0;  // damped head height above the player
    float stancePos = 0, stancePosAmt = 0;
    float rollAmt = 0, lookRollAmt = 0;

    // Third person.
    Vec2 offsetAmt{0, 0};                // eased shoulder offset
    float vertical = 0, horizontal = 0;  // pitch, yaw
    bool angleState = false;             // the camera sits on the rig (aiming) rather than orbiting alone
    float tpPressTime = 0;
    bool tpPressState = true;  // the current press has been handled
    bool rotating = false;     // toggle held: free orbit
    bool idleRotating = false;
    bool rotated = false;  // the player moved during a free orbit
    float zoomDistance = 0, previousZoomDist = 0;
    bool zoomState = false;
    float smoothedDistance = 0;
    float targetDistance = 0;   // wall correction of this frame (0 or negative)
    float currentDistance = 0;  // eased wall correction
    float distanceVelocity = 0;
    Vec3 direction{0, 0, -1};  // from the pivot toward the camera (not unit length)
    Quat camRotation{1, 0, 0, 0};

    // Landing dip.
    bool landState = false;
    float landStartTime = 0, landValue = 0;
    float gunDown = 0;  // passed to the weapon (IronSights.jumpAmt)

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnUpdate() override;

    // The remainder of angle / 360 (sign of angle kept), clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);
    // Correction of the third-person distance (0 or negative) so the camera stays in front
    // of whatever lies between `pivot` and the camera along `direction`.
    float AdjustLineOfSight(Vec3 pivot, Vec3 direction) const;

private:
    bool Link();
    bool Linked() const;
    Transform& Rig() const;
    // Frame steps.
    void ViewToggle(float now, float dt);
    void ScopedWeaponView(float now);
    void ResetFinishedCameraAnimation();
    void FollowPoint(float now, float dt, float smoothDt);
    bool InNormalPlace() const;
    void HeadAndStance(float dt, float smoothDt);
    void ThirdPerson(float now, float dt, float smoothDt);
    void EnterThirdPerson(float now);
    void ReturnToFirstPerson(float now, float dt, float smoothDt);
    void FollowAtDistance(float now, float dt, float smoothDt);
    void ThirdPersonZoom(float now);
    Transform& OrbitOrAim(float now);
    void FirstPerson(float now, float dt);
    void LeaveThirdPerson(float now);
    void ShowFirstPersonWeapon(bool shown);
    void RollFactors();
    void ApplyRoll(float dt);
    void LandingDip(float now, float dt);

    bool linked_ = false;
};
