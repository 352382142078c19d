/*
 * Builds the two kinds of character the tests use and wires their parts together. MakePlayer nests
 * a view, a weapon root and a rifle below the player and links the player and the weapons to each
 * other; MakeNpc makes a body with a brain, damage handling and a separate head. Both create
 * objects, so an Engine must be alive before either is called. The pointers they return are
 * borrowed and last only as long as the objects.
 */
#pragma once
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/FpsTestBrain.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerInput.h"
#include "platform/fps/PlayerWalker.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/SphereCollider.h"

// A player with a capsule, a view 0.8 m above its centre looking along +Z, and one rifle.
struct PlayerRig {
    PlayerCharacter* player;
    PlayerWalker* walker;
    CharacterController* capsule;
    WeaponBehavior* rifle;
};

inline PlayerRig MakePlayer(Vec3 position) {
    GameObject* go = GameObject::Create("Player");
    // The player is on layer 11 while characters and their heads are on layer 10, so a layer mask
    // can tell them apart.
    go->layer = 11;
    go->transform().SetPosition(position);
    go->AddComponent<PlayerInput>();
    auto* capsule = go->AddComponent<CharacterController>();
    auto* walker = go->AddComponent<PlayerWalker>();
    auto* player = go->AddComponent<PlayerCharacter>();
    GameObject* view = GameObject::Create("View", &go->transform());
    view->transform().SetLocalPosition(Vec3(0, 0.8f, 0));
    GameObject* weaponRoot = GameObject::Create("Weapons", &view->transform());
    auto* weapons = weaponRoot->AddComponent<PlayerWeapons>();
    weapons->player = Ref<PlayerCharacter>(player);
    GameObject* rifleObj = GameObject::Create("Rifle", &weaponRoot->transform());
    auto* rifle = rifleObj->AddComponent<WeaponBehavior>();
    rifle->haveWeapon = true;
    rifle->damage = 30;
    rifle->headShotMultiplier = 4;
    // With both times at zero, a test need not step through a wait before the rifle can fire.
    rifle->fireRate = 0;
    rifle->readyTimeAmt = 0;
    rifle->magazineSize = rifle->bulletsLeft = 100;
    weapons->weaponOrder = {Ref<GameObject>(rifleObj)};
    player->viewCamera = Ref<GameObject>(view);
    player->weaponObj = Ref<GameObject>(weaponRoot);
    return {player, walker, capsule, rifle};
}

// A character standing at `position`: a body capsule 1.6 m tall around it and a head
// sphere tagged "Head" 1 m above it.
inline FpsTestBrain* MakeNpc(const std::string& name, Vec3 position, int faction = 2) {
    GameObject* go = GameObject::Create(name);
    go->layer = 10;
    go->transform().SetPosition(position);
    auto* brain = go->AddComponent<FpsTestBrain>();
    brain->factionNum = faction;
    go->AddComponent<CharacterDamage>();
    auto* body = go->AddComponent<CapsuleCollider>();
    body->SetRadius(0.4f);
    // The capsule reaches from 0.8 m below the position to 0.8 m above it. The head sphere spans
    // 0.8 to 1.2 m, so the two only touch, and a ray aimed above 0.8 m meets the head alone.
    body->SetHeight(1.6f);
    GameObject* head = GameObject::Create("Head", &go->transform());
    head->tag = "Head";
    head->layer = 10;
    head->transform().SetLocalPosition(Vec3(0, 1.0f, 0));
    head->AddComponent<SphereCollider>()->SetRadius(0.2f);
    return brain;
}
