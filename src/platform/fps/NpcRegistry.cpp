#include "platform/fps/NpcRegistry.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/fps/PlayerWalker.h"
#include "platform/math/Math.h"
#include "platform/physics/CharacterController.h"

SNIPER_COMPONENT(NpcRegistry)

void NpcRegistry::OnStart() { Walker(); }

NpcRegistry* NpcRegistry::Find() {
    GameObject* go = GameObject::Find(kObjectName);
    return go ? go->GetComponent<NpcRegistry>() : nullptr;
}

bool NpcRegistry::Attacks(int faction, int other) {
    switch (faction) {
        case 1:
            return other == 2 || other == 3;
        case 2:
            return other == 1 || other == 3;
        case 3:
            return other != 3;
        default:
            return false;
    }
}

void NpcRegistry::Add(NpcBrain& npc) {
    std::erase_if(Npcs, [](const Entry& e) { return !e.Get(); });  // characters destroyed without dying
    if (!Contains(npc)) Npcs.push_back({Ref<Component>(&npc.BrainComponent()), &npc});
    gridDirty_ = true;
}

void NpcRegistry::Remove(const NpcBrain& npc) {
    std::erase_if(Npcs, [&](const Entry& e) { return e.brain == &npc || !e.Get(); });
    gridDirty_ = true;
}

bool NpcRegistry::Contains(const NpcBrain& npc) const {
    return std::any_of(Npcs.begin(), Npcs.end(), [&](const Entry& e) { return e.Get() == &npc; });
}

PlayerWalker* NpcRegistry::Walker() {
    if (walker_) return walker_.Get();
    if (playerObj) {
        walker_ = Ref<PlayerWalker>(playerObj->GetComponent<PlayerWalker>());
    } else if (Time::time() >= nextPlayerSearch_) {
        // A scene-wide search: not on every target choice of every character.
        nextPlayerSearch_ = Time::time() + 1;
        if (PlayerWalker* w = FindObjectOfType<PlayerWalker>(true)) {
            walker_ = Ref<PlayerWalker>(w);
            playerObj = Ref<GameObject>(w->gameObject());
        }
    }
    return walker_.Get();
}

void NpcRegistry::FindClosestTarget(GameObject* npcObj, NpcBrain& ai, Vec3 position, float range,
                                    int faction) {
    // 1. The range is the distance to beat; the player's notice range shrinks with stance.
    float best = range;
    PlayerWalker* walker = Walker();
    float playerDistance = INFINITY;
    float noticeRange = range;
    if (walker) {
        playerDistance = Math::Distance(position, walker->transform().position());
        if (!ai.HasHeardPlayer()) {
            // Ducked behind cover counts as crouching.
            if (walker->prone)
                noticeRange = ai.SneakRangeMod() * 0.75f * range;
            else if (walker->crouched || walker->covered)
                noticeRange = ai.SneakRangeMod() * range;
        }
    }

    // A hunter takes the player whoever is near: no search needed.
    if (walker && ai.IsHunter()) {
        ai.SetTarget(&walker->transform(), nullptr, walker->CapsuleHeight() * 0.25f);
        return;
    }

    // 2. The nearest character of a faction this one attacks; the earlier one wins ties.
    SyncGrid();
    NpcBrain* closest = ClosestCharacter(npcObj, ai, position, range, faction, best);

    // 3. The player, when noticed and nearer than any character.
    if (walker && faction != 1 && playerDistance < noticeRange && playerDistance < best) {
        ai.SetTarget(&walker->transform(), nullptr, walker->CapsuleHeight() * 0.25f);
        return;
    }

    // 4. Otherwise the character found, aimed at its eye point.
    if (!closest) return;
    Transform& t = closest->BrainComponent().transform();
    ai.SetTarget(&t, closest, closest->EyeHeight());
    ai.SetLastVisibleTargetPosition(t.position() + t.up() * closest->EyeHeight());
}

void NpcRegistry::SyncGrid() {
    if (!gridDirty_ && gridFrame_ == Time::frameCount() && gridCount_ == Npcs.size()) return;
    positions_.clear();
    for (const Entry& e : Npcs)
        positions_.push_back(e.Get() ? e.component->transform().position() : Vec3(NAN));  // gone: never near
    if (positions_.size() >= kGridFrom) grid_.Build(positions_);
    gridFrame_ = Time::frameCount();
    gridCount_ = Npcs.size();
    gridDirty_ = false;
}

NpcBrain* NpcRegistry::ClosestCharacter(GameObject* npcObj, const NpcBrain& ai, Vec3 position, float range,
                                        int faction, float& distance) const {
    // As a walk of the list in order that takes a candidate only when strictly nearer:
    // the nearest wins, and of equal distances the one earlier in the list.
    NpcBrain* closest = nullptr;
    uint32_t closestIndex = 0;
    float closestDistance = range;
    auto consider = [&](uint32_t index, Vec3 at, float best) {
        const float d = Math::Distance(position, at);
        if (!(d < range) || !(d < best || (closest && d == best && index < closestIndex))) return best;
        const Entry& e = Npcs[index];
        NpcBrain* other = e.Get();
        if (!other || other == &ai || e.component->gameObject() == npcObj ||
            !Attacks(faction, other->Faction()))
            return best;
        closest = other;
        closestIndex = index;
        closestDistance = d;
        return d;
    };
    if (positions_.size() < kGridFrom) {
        for (uint32_t i = 0; i < positions_.size(); ++i) consider(i, positions_[i], closestDistance);
    } else {
        grid_.VisitNear(position, range, [&](const NpcGrid::Item& item, float best) {
            return consider(item.index, item.position, best);
        });
    }
    if (closest) distance = closestDistance;
    return closest;
}
