/*
 * Fires an NPC's shots as rays from its eye towards the target position its brain last saw. An
 * accepted call shoots the first round at once and leaves the rest of a burst to a routine. Each
 * round strays at random, damages the first object in the hit list that isn't part of the shooter,
 * and then runs the fire handlers.
 */
#include "platform/fps/NpcAttack.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/NpcBrain.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"

SNIPER_COMPONENT(NpcAttack)

void NpcAttack::Fields(FieldVisitor& v) {
    v.Field("damage", damage);
    v.Field("range", range);
    v.Field("fireRate", fireRate);
    v.Field("burstCount", burstCount);
    v.Field("burstInterval", burstInterval);
    v.Field("accuracy", accuracy);
    v.Field("onFire", onFire);
}

bool NpcAttack::Fire() {
    NpcBrain* brain = gameObject()->GetComponent<NpcBrain>();
    // The wait is in game seconds and counts from the first round of the previous burst, not its
    // last.
    if (!brain || Time::time() < lastFireTime_ + fireRate) return false;
    lastFireTime_ = Time::time();
    ShootRay(*brain);
    // With a burstCount of 3, one round has already gone and the routine fires the other two.
    if (burstCount > 1) StartRoutine("Burst", Burst(burstCount - 1));
    return true;
}

Routine NpcAttack::Burst(int remaining) {
    for (; remaining > 0; --remaining) {
        co_await Wait::Seconds(burstInterval);
        // Looked up again after each wait, as the brain may be gone by then.
        if (NpcBrain* brain = gameObject()->GetComponent<NpcBrain>()) ShootRay(*brain);
    }
}

void NpcAttack::ShootRay(NpcBrain& brain) {
    const Vec3 eye = transform().position() + transform().up() * brain.EyeHeight();
    const Vec3 aim = Math::Normalize(brain.LastVisibleTargetPosition() - eye);
    // The random pitch and yaw, each up to accuracy degrees either way, apply in the aim's own
    // frame, so a larger value means a wider spread.
    const Quat stray = Math::LookRotation(aim) *
                       Math::Euler(Random::Range(-accuracy, accuracy), Random::Range(-accuracy, accuracy), 0);
    const Vec3 direction = Math::Rotate(stray, Vec3(0, 0, 1));
    // Cleared first, so a miss doesn't keep the previous round's hit.
    lastHit_ = {};
    ++roundsFired_;
    Physics::RaycastAll(eye, direction, hits_, range, brain.SearchMask());
    for (const RaycastHit& hit : hits_) {
        GameObject* go = hit.gameObject();
        if (!go || go->transform().IsChildOf(transform())) continue;  // our own body
        lastHit_ = hit;
        Damage(*go);
        break;
    }
    for (const ClickBinding& handler : onFire) handler.Invoke(*gameObject());
}

void NpcAttack::Damage(GameObject& hitObject) {
    // The player is tried first and ends the call, so one round damages one character at most;
    // other objects take none.
    if (PlayerCharacter* player = hitObject.GetComponentInParent<PlayerCharacter>()) {
        player->ApplyDamage(damage, gameObject());
        return;
    }
    if (CharacterDamage* npc = hitObject.GetComponentInParent<CharacterDamage>())
        npc->ApplyDamage(damage, DamageInfo{gameObject(), false, false, false});
}
