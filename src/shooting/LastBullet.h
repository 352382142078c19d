#pragma once
#include <memory>

#include "platform/engine/GameObject.h"

struct AudioClip;
struct ShotInfo;
class Camera;

// Fires a projectile from the centre of the player's view with a small random spread and
// a muzzle flash, and puffs where the player's shot landed: blood on a character it
// wounded (and a wound that stays on him), dust on anything else, each with its sound
// where it landed; the spent case rings at the muzzle. A puff is sized by its distance
// from the view, so one on the parapet at arm's length stays as small on screen as one
// far off. Through the scope no tracer is drawn: it leaves from the view's centre, so it
// would be a disc over the target. FinalBullet is meant to be bound to a weapon's fire
// event (the shot is cast by then) or a control.
class LastBullet : public Component {
public:
    Ref<GameObject> Bullets;                 // template of the projectile; nothing is fired without it
    float LifeTimeBullet = 5;                // seconds of game time each projectile lives
    Ref<GameObject> MuzzlePoint;             // where the flash appears
    Ref<GameObject> MuzzleFX;                // template of the flash
    Ref<GameObject> ImpactFX;                // template of the puff on a wall or the ground
    Ref<GameObject> BloodFX;                 // template of the puff on a wounded character
    Ref<GameObject> WoundFX;                 // template of the mark left on the part it wounded
    std::shared_ptr<AudioClip> ImpactSound;  // a round on a wall or the ground
    std::shared_ptr<AudioClip> BloodSound;   // a round that wounds
    std::shared_ptr<AudioClip> ShellSound;   // the spent case, after each shot
    Ref<Camera> NormalCamera;                // the player's view
    int32_t Spread = 0;  // random spread, thousandths of a unit added to the forward vector
    Vec2 Offset{0, 0};   // fixed aim offset, same unit, world x and y

    void Fields(FieldVisitor& v) override;
    static const HandlerTable& Handlers();

    void FinalBullet();

private:
    Vec3 SpreadDirection() const;
    void MuzzleFlash();
    void Impact();
    void LeaveWound(const ShotInfo& shot);
};
