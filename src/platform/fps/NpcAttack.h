#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/physics/RaycastHit.h"
#include "platform/ui/ClickBinding.h"

class NpcBrain;

// A character's gun. Fire() shoots a burst of rays from the character's eye toward its
// brain's LastVisibleTargetPosition, over the brain's SearchMask, and damages the
// player or character each ray meets first (the character's own colliders are skipped).
class NpcAttack : public Component {
public:
    float damage = 10;           // hit points per ray
    float range = 100;           // metres
    float fireRate = 0.5f;       // seconds a Fire() call must wait after the previous one
    int32_t burstCount = 1;      // rays per Fire()
    float burstInterval = 0.1f;  // seconds between the rays of a burst
    float accuracy = 2;          // degrees: each ray strays up to this far from the aim
    // Handlers bound in the scene, called with each round (after its ray is cast): the
    // sound and look of a shot.
    std::vector<ClickBinding> onFire;

    void Fields(FieldVisitor& v) override;

    // Starts a burst; ignored while the previous one is inside its fire-rate wait.
    // Returns whether it fired.
    bool Fire();
    // What the last ray met (collider null for a miss).
    const RaycastHit& lastHit() const { return lastHit_; }
    int32_t roundsFired() const { return roundsFired_; }

private:
    Routine Burst(int remaining);
    void ShootRay(NpcBrain& brain);
    void Damage(GameObject& hitObject);

    float lastFireTime_ = -1e9f;
    std::vector<RaycastHit> hits_;
    RaycastHit lastHit_;
    int32_t roundsFired_ = 0;
};
