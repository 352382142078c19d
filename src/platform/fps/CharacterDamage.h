#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/fps/DamageInfo.h"
#include "platform/ui/ClickBinding.h"

class Animation;
class NpcBrain;

// Hit points of a non-player character. Hits turn the character against its attacker
// (through its NpcBrain); at death it leaves the registry and its spawner, its agent and
// every routine stop, its brain is switched off, its death event fires (authored handlers,
// then code listeners) and then the registry's death notification. The body topples over,
// away from the attacker, and is removed `bodyRemoveDelay` seconds later (hidden instead
// of destroyed when the brain recycles its object). A hit that does not kill plays the
// model's "hit" clip when it has one (a flinch over whatever it is doing; "hit_head" for a
// head shot, "hit_legs" for a hit below the hips, where the model has them); death stops
// every clip, so the body falls limp, and hides its ground shadow (child "Shadow"); a model
// with death clips plays the one for the shot's direction as it topples.
class CharacterDamage : public Component {
public:
    static constexpr float kMeleeBackstabFactor = 32;  // a melee hit from behind
    static constexpr float kTurnBelowHealth = 0.65f;   // of the initial hit points
    static constexpr const char* kHitClip = "hit";
    static constexpr const char* kHeadHitClip = "hit_head";
    static constexpr const char* kLegHitClip = "hit_legs";
    // Metres above the feet, in the character's own frame, where the legs meet the hips
    // (the models' joints: a 1.75 m figure's hips at 0.92 m).
    static constexpr float kHipsHeight = 0.9f;
    // Falling away from a shot from the front, from behind, from the right, from the left.
    static constexpr const char* kDeathClips[] = {"death_back", "death_front", "death_left", "death_right"};
    static constexpr const char* kShadowChild = "Shadow";  // hidden at death

    float hitPoints = 100;
    float bodyRemoveDelay = 10;  // seconds after death; below 0: never
    float fallTime = 0.5f;       // seconds the body takes to topple at death; 0: it stays upright
    // The character's own death event: handlers bound in the scene, then code listeners.
    std::vector<ClickBinding> onDeath;
    Signal<CharacterDamage&> deathEvent;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;

    // Applies one hit of `damage` hit points. Returns true when this hit killed.
    bool ApplyDamage(float damage, const DamageInfo& info);
    bool dead() const { return dead_; }
    // Whether a hit at `point` (world) strikes the legs: below the hips in this character's frame.
    bool LegsAt(Vec3 point) const;
    float initialHitPoints() const { return initialHitPoints_; }
    NpcBrain* Brain() const;

private:
    void TurnAgainst(NpcBrain& brain, GameObject& attacker);
    void Die(NpcBrain* brain, const DamageInfo& info);
    void Flinch(Animation& model, const DamageInfo& info);
    void PlayDeath(Animation& model, Vec3 away);
    Vec3 Away(const DamageInfo& info) const;
    Routine Fall(Vec3 away);

    float initialHitPoints_ = 100;
    bool dead_ = false;
};
