/*
 * Keeps the latest verdict on what hurt the player, overwritten by each hit that can be traced to
 * an AI, and turns it into the defeat line.
 */
#include "gameplay/DefeatCause.h"

#include "ai/AI.h"
#include "platform/engine/GameObject.h"
#include "platform/fps/PlayerCharacter.h"

void DefeatCause::Watch(PlayerCharacter* player, Component* owner) {
    if (player) player->damaged.Add(owner, [this](float, GameObject* attacker) { Hit(attacker); });
}

void DefeatCause::Hit(const GameObject* attacker) {
    const AI* enemy = attacker ? attacker->GetComponentInParent<AI>() : nullptr;
    // A hit with no AI behind it leaves the earlier verdict standing.
    if (enemy) kind_ = enemy->IsHunter() ? Kind::Zombies : Kind::Gunfire;
}

std::string DefeatCause::LineFor(Kind kind) {
    switch (kind) {
        case Kind::Zombies:
            return "The zombies reached your post.";
        case Kind::Gunfire:
            return "Enemy fire brought you down.";
        case Kind::Unknown:
            break;
    }
    return "You were brought down.";
}
