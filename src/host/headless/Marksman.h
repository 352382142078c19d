#pragma once
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/math/MathTypes.h"

class CharacterDamage;
class Collider;
class MouseLook;
class NpcRegistry;
class PlayerCharacter;
class Transform;
class WeaponBehavior;

// The autoplay bot's hands in a mission. It asks the engine where the living enemies are
// and which of them a ray from the view reaches, then plays like a person at the mouse:
// turns the view with "Mouse X" / "Mouse Y", raises the scope ("Zoom"), zooms with the
// wheel, leads a mover, and fires ("Fire"), reloads and changes weapon through the input
// layer, so every shot is the weapon's own ray. Skill scales reaction time, turn speed
// and hand wobble; 0 is an idle player. It also tallies the try: shots, hits, damage taken.
class Marksman {
public:
    struct Tally {
        int shots = 0, hits = 0, headShots = 0;
        double damageTaken = 0;
    };

    Marksman(float skill, double lateStart, std::mt19937& random);

    // A try starts: the player is on the post and the waves are about to come.
    void Begin(PlayerCharacter* player);
    void End();
    // Before every frame of the try: reads what the last frame left, sets this frame's input.
    void Frame();
    // Uses `control` once at the next frame it acts (an axis nudged, a button tapped), as a
    // player does when the tutorial asks for it; meanwhile only near enemies are engaged.
    void Practise(const std::string& control);

    const Tally& tally() const { return tally_; }
    // A living enemy stood in sight at the last look.
    bool targetInSight() const { return target_ != nullptr; }
    // Living enemies and the nearest one's distance to the player, as of the last look of
    // this try (infinite before it, or with none alive).
    int livingEnemies() const { return living_; }
    float nearestEnemy() const { return nearest_; }

private:
    struct Target {
        Ref<CharacterDamage> body;
        Ref<Collider> head, chest;
        bool headInSight = false;
        Vec3 lastPoint{0, 0, 0};
        Vec3 velocity{0, 0, 0};
        float seenAt = 0;  // game time it was picked
    };

    void TallyFrame();
    bool Idle(float now);
    void Look(float now);
    // Whether a ray from `origin` reaches `collider` on the character `body` first.
    bool InSight(Vec3 origin, Collider* collider, CharacterDamage* body);
    Transform* ShotView() const;
    Vec3 AimPoint(float now);
    float ViewAcross(Vec3 point) const;
    void Turn(Vec3 origin, Vec3 aim);
    void Scope(float distance, float now);
    // Holds the breath while the scope is on a target, as long as it lasts; a spent breath
    // is let go until it is drawn again.
    bool WantsBreath() const;
    void Act();
    void Trigger(Vec3 origin, Vec3 aim, float now);
    void Housekeeping(float now);
    // The player owns a weapon that reaches further than the current one.
    bool FartherWeapon() const;
    void Tap(const std::string& button);
    void UseControl(const std::string& control);
    WeaponBehavior* Weapon() const;

    float skill_;
    double lateStart_;
    std::mt19937& random_;
    Ref<PlayerCharacter> player_;
    Ref<MouseLook> look_;
    Ref<NpcRegistry> registry_;
    Tally tally_;
    float lastShotTime_ = 0;
    float lastHitPoints_ = 0;
    float firstWaveAt_ = -1;  // game time the first enemy showed up
    float nextLook_ = 0;
    float nextTap_ = 0;  // no second press of a control before this
    float wobblePhase_[4] = {0, 0, 0, 0};
    bool fireHeld_ = false;
    bool breathHeld_ = false;   // "HoldBreath" is down
    bool wantBreath_ = false;   // this frame's choice
    std::string tapped_;        // a button held down for one frame
    std::string practise_;      // a control the tutorial asks for, used at the next frame
    float drillUntil_ = 0;      // game time until which the tutorial's drill holds the fire
    Target* target_ = nullptr;  // &current_ while one is in sight
    Target current_;
    bool outOfReach_ = false;  // an enemy in sight stood beyond the weapon's reach at the last look
    int living_ = 0;
    float nearest_ = std::numeric_limits<float>::infinity();
    std::vector<Collider*> colliders_;  // reused by every look
};
