#pragma once
#include "platform/engine/GameObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"

// The collider rig of a benchmark character: a body capsule and a head sphere tagged
// "Head" on a child, both on `layer`.
inline void AddCharacterBody(GameObject& go, int layer) {
    go.layer = layer;
    auto* body = go.AddComponent<CapsuleCollider>();
    body->SetCenter({0, 0.8f, 0});
    body->SetRadius(0.35f);
    body->SetHeight(1.6f);
    GameObject* head = GameObject::Create("Head", &go.transform());
    head->tag = "Head";
    head->layer = layer;
    head->transform().SetLocalPosition({0, 1.7f, 0});
    head->AddComponent<SphereCollider>()->SetRadius(0.18f);
}
