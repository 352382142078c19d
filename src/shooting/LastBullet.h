#pragma once
#include "platform/engine/GameObject.h"

class Camera;

// Fires a projectile from the centre of the player's view with a small random spread and
// a muzzle flash. FinalBullet is meant to be bound to a control or an animation event.
class LastBullet : public Component {
public:
    Ref<GameObject> Bullets;      // template of the projectile; nothing is fired without it
    float LifeTimeBullet = 5;     // seconds of game time each projectile lives
    Ref<GameObject> MuzzlePoint;  // where the flash appears
    Ref<GameObject> MuzzleFX;     // template of the flash
    Ref<Camera> NormalCamera;     // the player's view
    int32_t Spread = 0;           // random spread, thousandths of a unit added to the forward vector
    Vec2 Offset{0, 0};            // fixed aim offset, same unit, world x and y

    void Fields(FieldVisitor& v) override;
    bool CallHandler(std::string_view handler, const std::string& argument) override;

    void FinalBullet();

private:
    Vec3 SpreadDirection() const;
    void MuzzleFlash();
};
