#pragma once
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudio.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/fps/CameraAnimation.h"
#include "platform/fps/IronSights.h"
#include "platform/fps/MouseLook.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerInput.h"
#include "platform/fps/PlayerWalker.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/fps/WeaponSway.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Slider.h"
#include "shooting/ScopeHandler.h"

namespace shooting_test {

// The player as the game builds it: body with input, capsule, walker, main component and
// sights; under it the lean pivot, the camera rig (mouse look, view bob), the main camera
// with the weapon camera and the weapon root holding one scoped rifle. Standing on a
// ground slab whose top is y = 0; the player's centre is 0.9 m up.
struct ShootingRig {
    GameObject* player;
    PlayerInput* input;
    PlayerWalker* walker;
    PlayerCharacter* main;
    IronSights* sights;
    GameObject* rig;
    MouseLook* look;
    CameraAnimation* bob;
    GameObject* camera;
    Camera* weaponCamera;
    PlayerWeapons* weapons;
    WeaponSway* sway;
    WeaponBehavior* rifle;
};

constexpr int kGroundLayer = 0;
constexpr int kPlayerLayer = 11;

inline BoxCollider* MakeBox(const std::string& name, Vec3 centre, Vec3 size, int layer = kGroundLayer) {
    GameObject* go = GameObject::Create(name);
    go->layer = layer;
    go->transform().SetPosition(centre);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
}

inline ShootingRig MakeShootingRig(Vec3 position = Vec3(0, 0.92f, 0)) {
    MakeBox("Ground", Vec3(0, -0.5f, 0), Vec3(200, 1, 200));
    ShootingRig r{};
    r.player = GameObject::Create("Player");
    r.player->tag = "Player";
    r.player->layer = kPlayerLayer;
    r.player->transform().SetPosition(position);
    r.input = r.player->AddComponent<PlayerInput>();
    r.player->AddComponent<CharacterController>();
    r.walker = r.player->AddComponent<PlayerWalker>();
    r.main = r.player->AddComponent<PlayerCharacter>();
    r.sights = r.player->AddComponent<IronSights>();
    GameObject* lean = GameObject::Create("Lean", &r.player->transform());
    r.walker->leanObj = Ref<GameObject>(lean);
    r.rig = GameObject::Create("Camera Rig", &lean->transform());
    r.rig->transform().SetLocalPosition(Vec3(0, 0.8f, 0));
    r.look = r.rig->AddComponent<MouseLook>();
    r.bob = r.rig->AddComponent<CameraAnimation>();
    r.camera = GameObject::Create("Main Camera", &r.rig->transform());
    r.camera->tag = Camera::kMainCameraTag;
    r.camera->AddComponent<Camera>();
    GameObject* weaponCam = GameObject::Create("Weapon Camera", &r.camera->transform());
    r.weaponCamera = weaponCam->AddComponent<Camera>();
    r.weaponCamera->depth = 1;
    r.sights->WeapCameraObj = Ref<Camera>(r.weaponCamera);
    GameObject* weaponRoot = GameObject::Create("Weapons", &r.camera->transform());
    r.weapons = weaponRoot->AddComponent<PlayerWeapons>();
    r.weapons->player = Ref<PlayerCharacter>(r.main);
    r.sway = weaponRoot->AddComponent<WeaponSway>();
    GameObject* rifle = GameObject::Create("Sniper Rifle", &weaponRoot->transform());
    r.rifle = rifle->AddComponent<WeaponBehavior>();
    r.rifle->haveWeapon = true;
    r.rifle->readyTimeAmt = 0;
    r.rifle->reloadTime = 1;
    r.rifle->magazineSize = 5;
    r.rifle->bulletsLeft = 2;
    r.weapons->weaponOrder = {Ref<GameObject>(rifle)};
    r.main->weaponObj = Ref<GameObject>(weaponRoot);
    r.main->viewCamera = Ref<GameObject>(r.camera);
    return r;
}

// The rifle's scope: a hidden overlay tagged as the scope and a zoom slider of 5..100
// degrees at its reset value. The shared scope state starts off.
struct Scope {
    ScopeHandler* handler;
    GameObject* overlay;
    Slider* slider;
};

inline Scope AddScope(const ShootingRig& r) {
    ScopeHandler::toggleZoom = ScopeHandler::temp = false;
    GameObject* overlay = GameObject::Create("Scope");
    overlay->tag = "ScopeOverlay";
    overlay->SetActive(false);
    GameObject* sliderObj = GameObject::Create("ZoomSlider");
    auto* slider = sliderObj->AddComponent<Slider>();
    slider->minValue = 5;
    slider->maxValue = ScopeHandler::kResetFov;
    slider->SetValue(ScopeHandler::kResetFov);
    auto* handler = r.rifle->gameObject()->AddComponent<ScopeHandler>();
    handler->scopeImage = Ref<GameObject>(overlay);
    handler->zoomSlider = Ref<Slider>(slider);
    return {handler, overlay, slider};
}

// A silent back end that records what plays, installed in the current engine for its
// lifetime (make it after the engine).
struct Earshot {
    SilentAudio audio;
    Earshot() { AudioSystem::Install(&audio); }
    ~Earshot() { AudioSystem::Install(nullptr); }
    Earshot(const Earshot&) = delete;
    Earshot& operator=(const Earshot&) = delete;
};

// One frame at 60 fps with the input contract of the host: input set before, edges
// cleared after.
inline void Frame(Engine& engine, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
        engine.Step(Time::kFixedStep);
        Input::EndFrame();
    }
}

inline void Press(Engine& engine, const char* button) {
    Input::SetButton(button, true);
    Frame(engine);
    Input::SetButton(button, false);
    Frame(engine);
}

}  // namespace shooting_test
