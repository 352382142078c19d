#pragma once
#include <cstdint>

#include "platform/engine/Ref.h"
#include "platform/math/MathTypes.h"

class GameObject;

// One shot of the player's weapon, kept for whoever replays it (the bullet camera). The
// hit fields tell the first thing the round met.
struct ShotInfo {
    Vec3 muzzlePoint{0, 0, 0};  // where the bullet leaves the weapon
    Vec3 hitPoint{0, 0, 0};     // what the ray met, or the end of the weapon's range
    Vec3 direction{0, 0, 1};    // unit vector of the ray
    bool hit = false;
    bool damaged = false;  // the hit dealt damage to a living character
    bool headShot = false;
    bool killed = false;        // the round downed at least one character
    int32_t kills = 0;          // characters it downed (a round can pass through bodies)
    Vec3 killPoint{0, 0, 0};    // where it met the farthest character it downed
    Ref<GameObject> hitObject;  // the first collider's object; null for a miss
    float time = 0;             // game time of the shot
};
