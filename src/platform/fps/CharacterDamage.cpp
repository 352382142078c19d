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
        if (!brain->IsDamaged() && !brain->IsHunter() && hitPoints < kTurnBelowHealth * initialHitPoints_ &&
            info.attacker && !info.explosion)
            TurnAgainst(*brain, *info.attacker);
        if (byPlayer && info.melee && brain->IsPlayerBehind()) damage *= kMeleeBackstabFactor;
    }
    const bool wasAlive = hitPoints > 0;
    hitPoints -= damage;
    Animation* model = gameObject()->GetComponentInChildren<Animation>();
    if (!wasAlive || hitPoints > 0) {
        if (wasAlive && model) Flinch(*model, info);
        return false;
    }
    // The body topples away from the shot: no clip keeps walking it on the ground, and a
    // model with death clips throws its limbs by the one for the shot's direction. The
    // shadow under its feet would stand on edge as it tips.
    if (model) {
        model->Stop();
        PlayDeath(*model, Away(info));
    }
    if (Transform* shadow = transform().Find(kShadowChild)) shadow->gameObject()->SetActive(false);
    Die(brain, info);
    return true;
}

bool CharacterDamage::LegsAt(Vec3 point) const {
    return transform().InverseTransformPoint(point).y < kHipsHeight;
}

// The flinch plays once over whatever the character is doing (its owner may have set every
// clip to loop), from the head on a head shot and from the legs on a leg hit when the model
// has those clips.
void CharacterDamage::Flinch(Animation& model, const DamageInfo& info) {
    const char* part = info.headShot ? kHeadHitClip : info.legShot ? kLegHitClip : nullptr;
    const char* name = part && model.State(part) ? part : kHitClip;
    AnimationState* flinch = model.State(name);
    if (!flinch) return;
    flinch->wrapMode = WrapMode::Once;
    flinch->time = 0;
    model.CrossFade(name, 0.05f);
}

Vec3 CharacterDamage::Away(const DamageInfo& info) const {
    const Vec3 from = info.attacker ? info.attacker->transform().position()
                                    : transform().position() + transform().forward();
    return transform().position() - from;
}

// Picks the death clip for the way the shot pushes the body: backwards when it came from
// in front, and so on; it holds its last pose while the body lies.
void CharacterDamage::PlayDeath(Animation& model, Vec3 away) {
    const Vec3 local = glm::inverse(model.transform().rotation()) * away;
    const char* name = std::abs(local.z) >= std::abs(local.x)
                           ? (local.z < 0 ? kDeathClips[0] : kDeathClips[1])
                           : (local.x < 0 ? kDeathClips[2] : kDeathClips[3]);
    AnimationState* death = model.State(name);
    if (!death) return;
    death->wrapMode = WrapMode::ClampForever;
    model.Play(name);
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
    dead_ = true;
    NpcRegistry* registry = NpcRegistry::Find();
    if (brain) {
        if (registry) registry->Remove(*brain);
        if (brain->WasSpawned() && brain->Spawner()) brain->Spawner()->RemoveNpc(*brain);
    }
    if (auto* agent = gameObject()->GetComponent<NavMeshAgent>()) agent->isStopped = true;
    std::vector<Component*> parts;
    gameObject()->GetComponentsInChildren<Component>(parts, true);
    for (Component* c : parts) c->StopAllRoutines();
    if (brain) brain->BrainComponent().SetEnabled(false);  // others drop a disabled target

    for (const ClickBinding& handler : onDeath) handler.Invoke(*gameObject());
    deathEvent.Notify(*this);
    if (registry) registry->npcDied.Notify(*this);
    if (fallTime > 0) StartRoutine("Fall", Fall(Away(info)));

    if (bodyRemoveDelay < 0) return;
    if (brain && brain->RecyclesOnDeath())
        Invoke("HideBody", bodyRemoveDelay, [this] { gameObject()->SetActive(false); });
    else
        GameObject::Destroy(gameObject(), bodyRemoveDelay);
}
