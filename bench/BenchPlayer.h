/*
 * Builds the player that benchmark characters look for, as a chain of objects: the player holds
 * the camera, the camera holds the weapons and the weapons hold the rifle. Each object is created
 * under its parent, and the references between components are filled in once their targets exist.
 * An engine must already be running.
 */
#pragma once
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerWalker.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/physics/CharacterController.h"

// A player standing still at `at` for characters to find: body capsule on layer 11, the
// main camera, and a rifle in the weapons.
inline GameObject* AddStandingPlayer(Vec3 at) {
    GameObject* go = GameObject::Create("Player");
    go->layer = 11;
    go->transform().SetPosition(at);
    go->AddComponent<CharacterController>();
    // Disabled, so that the walker does not move the player from where the caller put it.
    go->AddComponent<PlayerWalker>()->SetEnabled(false);
    auto* player = go->AddComponent<PlayerCharacter>();
    GameObject* view = GameObject::Create("Main Camera", &go->transform());
    view->tag = Camera::kMainCameraTag;
    view->AddComponent<Camera>();
    GameObject* weaponRoot = GameObject::Create("Weapons", &view->transform());
    weaponRoot->AddComponent<PlayerWeapons>();
    GameObject* rifle = GameObject::Create("Rifle", &weaponRoot->transform());
    rifle->AddComponent<WeaponBehavior>()->haveWeapon = true;
    weaponRoot->GetComponent<PlayerWeapons>()->weaponOrder = {Ref<GameObject>(rifle)};
    player->viewCamera = Ref<GameObject>(view);
    player->weaponObj = Ref<GameObject>(weaponRoot);
    return go;
}
