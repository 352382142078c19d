/*
 * Takes hits off a character's hit points and runs its death once. ApplyDamage lets the brain
 * react first, then subtracts the damage and ends in a flinch or in Die. Die sets dead_, takes the
 * character out of the registry and its spawner, stops agent and routines, notifies listeners, and
 * only then starts Fall and schedules the body's removal. A character without a brain still takes
 * damage and dies; it just never turns on anyone.
 */
#include "platform/fps/CharacterDamage.h"

#include "platform/anim/Animation.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/fps/NpcBrain.h"
#include "platform/fps/NpcRegistry.h"
#include "platform/fps/NpcSpawner.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerWalker.h"
#include "platform/math/Math.h"
#include "platform/nav/NavMeshAgent.h"

SNIPER_COMPONENT(CharacterDamage)

void CharacterDamage::Fields(FieldVisitor& v) {
    v.Field("hitPoints", hitPoints);
    v.Field("bodyRemoveDelay", bodyRemoveDelay);
    v.Field("fallTime", fallTime);
    v.Field("onDeath", onDeath);
}

void CharacterDamage::OnCreate() { initialHitPoints_ = hitPoints; }

NpcBrain* CharacterDamage::Brain() const { return gameObject()->GetComponent<NpcBrain>(); }

bool CharacterDamage::ApplyDamage(float damage, const DamageInfo& info) {
    if (dead_) return false;
    NpcBrain* brain = Brain();
    const bool byPlayer = info.attacker && info.attacker->GetComponentInParent<PlayerCharacter>();
    if (brain) {
        brain->SetAttackedTime(Time::time());
        // Tested before this hit is subtracted: of 100 initial hit points the threshold is 65, so
        // a first hit of 40 turns nobody, while the next one, finding 60 left, can.
        if (!brain->IsDamaged() && !brain->IsHunter() && hitPoints < kTurnBelowHealth * initialHitPoints_ &&
            info.attacker && !info.explosion)
            TurnAgainst(*brain, *info.attacker);
        if (byPlayer && info.melee && brain->IsPlayerBehind()) damage *= kMeleeBackstabFactor;
    }
    const bool wasAlive = hitPoints > 0;
    hitPoints -= damage;
    Animation* model = gameObject()->GetComponentInChildren<Animation>();
    // Only the hit that takes the hit points from above zero to zero or below kills; any other
    // returns false here.
    if (!wasAlive || hitPoints > 0) {
        if (wasAlive && model && model->State(kHitClip)) model->CrossFade(kHitClip, 0.05f);
        return false;
    }
    // The body goes down limp: no clip keeps walking it on the ground, and the shadow
    // under its feet would stand on edge as it tips.
    if (model) model->Stop();
    if (Transform* shadow = transform().Find(kShadowChild)) shadow->gameObject()->SetActive(false);
    Die(brain, info);
    return true;
}

// Tips the body about its feet, slowly at first, until it lies on the ground.
Routine CharacterDamage::Fall(Vec3 away) {
    away.y = 0;
    if (glm::length(away) < 1e-4f) away = -transform().forward();
    // Up crossed with the fall direction gives an axis about which a positive angle tips the head
    // toward that direction.
    const Vec3 axis = Math::Normalize(Math::Cross(Vec3(0, 1, 0), Math::Normalize(away)));
    const Quat standing = transform().rotation();
    for (float fallen = 0; fallen < fallTime;) {
        co_await Wait::NextFrame();
        fallen += Time::deltaTime();
        // Squaring k makes the fall speed up: halfway through the time the body has tipped 22.5
        // degrees of the 90.
        const float k = Math::Clamp01(fallen / fallTime);
        transform().SetRotation(Math::AngleAxis(90 * k * k, axis) * standing);
    }
}

void CharacterDamage::TurnAgainst(NpcBrain& brain, GameObject& attacker) {
    if (PlayerCharacter* player = attacker.GetComponentInParent<PlayerCharacter>()) {
        if (brain.IgnoresFriendlyFire()) return;
        PlayerWalker* walker = player->gameObject()->GetComponent<PlayerWalker>();
        brain.SetTarget(&player->transform(), nullptr, walker ? walker->CapsuleHeight() * 0.25f : 0);
        brain.SetPlayerAttacked();
        brain.SetDamaged();
        return;
    }
    NpcBrain* other = attacker.GetComponentInParent<NpcBrain>();
    if (!other || other == &brain || other->Faction() == brain.Faction()) return;
    brain.SetTarget(&other->BrainComponent().transform(), other, other->EyeHeight());
    brain.SetDamaged();
}

void CharacterDamage::Die(NpcBrain* brain, const DamageInfo& info) {
    // Set first, so a hit dealt by a death handler returns at once instead of running the death
    // again.
    dead_ = true;
    NpcRegistry* registry = NpcRegistry::Find();
    if (brain) {
        if (registry) registry->Remove(*brain);
        if (brain->WasSpawned() && brain->Spawner()) brain->Spawner()->RemoveNpc(*brain);
    }
    if (auto* agent = gameObject()->GetComponent<NavMeshAgent>()) agent->isStopped = true;
    std::vector<Component*> parts;
    gameObject()->GetComponentsInChildren<Component>(parts, true);
    // The parts include this component, so Fall has to start after this loop or it would be
    // stopped too.
    for (Component* c : parts) c->StopAllRoutines();
    if (brain) brain->BrainComponent().SetEnabled(false);  // others drop a disabled target

    for (const ClickBinding& handler : onDeath) handler.Invoke(*gameObject());
    deathEvent.Notify(*this);
    if (registry) registry->npcDied.Notify(*this);
    if (fallTime > 0) {
        // With no attacker the hit is taken to come from straight ahead, so the body falls on its
        // back.
        const Vec3 from = info.attacker ? info.attacker->transform().position()
                                        : transform().position() + transform().forward();
        StartRoutine("Fall", Fall(transform().position() - from));
    }

    if (bodyRemoveDelay < 0) return;
    if (brain && brain->RecyclesOnDeath())
        Invoke("HideBody", bodyRemoveDelay, [this] { gameObject()->SetActive(false); });
    else
        GameObject::Destroy(gameObject(), bodyRemoveDelay);
}
