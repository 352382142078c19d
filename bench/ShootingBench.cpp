/*
 * Times a single update of the view camera, in first and in third person. ViewLevel builds a
 * floor, a grid of houses and the player's rig in code, then steps the engine to let the view
 * settle. The timed loops call OnUpdate on the camera control directly, so the rest of the frame
 * is left out.
 */
#include <benchmark/benchmark.h>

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
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "shooting/CameraControl.h"

namespace {
constexpr float kDt = Time::kFixedStep;

void Box(Vec3 centre, Vec3 size) {
    GameObject* go = GameObject::Create("Box");
    go->transform().SetPosition(centre);
    go->AddComponent<BoxCollider>()->SetSize(size);
}

// The player's rig in a town of 400 houses, the view camera's wall test meeting the
// house behind the player.
class ViewLevel {
public:
    explicit ViewLevel(bool thirdPerson) {
        // One unit thick and centred at -0.5, so the floor's top is at height 0.
        Box({0, -0.5f, 0}, {400, 1, 400});
        // 20 x 20 houses, 6 wide on a grid of 12. The offset of 6 keeps the origin clear: x = 0
        // covers 3 to 9 and x = -1 covers -9 to -3, so the player stands where two streets cross.
        for (int x = -10; x < 10; ++x)
            for (int z = -10; z < 10; ++z) Box({x * 12.0f + 6, 3, z * 12.0f + 6}, {6, 6, 6});
        // A thin wall 3 behind the player, standing in the street between the houses.
        Box({0, 2, -3}, {4, 4, 0.3f});
        GameObject* player = GameObject::Create("Player");
        player->transform().SetPosition({0, 0.92f, 0});
        player->AddComponent<PlayerInput>();
        player->AddComponent<CharacterController>();
        player->AddComponent<PlayerWalker>();
        auto* main = player->AddComponent<PlayerCharacter>();
        player->AddComponent<IronSights>();
        GameObject* rig = GameObject::Create("Camera Rig", &player->transform());
        rig->AddComponent<MouseLook>();
        rig->AddComponent<CameraAnimation>();
        GameObject* camera = GameObject::Create("Main Camera", &rig->transform());
        camera->AddComponent<Camera>();
        GameObject* weapons = GameObject::Create("Weapons", &camera->transform());
        // Weapons and player refer to each other; both links are set before the first step.
        weapons->AddComponent<PlayerWeapons>()->player = Ref<PlayerCharacter>(main);
        weapons->AddComponent<WeaponSway>();
        main->weaponObj = Ref<GameObject>(weapons);
        view_ = camera->AddComponent<CameraControl>();
        view_->offset = Vec2(0, 0.5f);
        // Ten frames in the starting mode, then 60 after the mode is chosen, keep start-up and
        // transition out of the timed updates.
        for (int i = 0; i < 10; ++i) engine_.Step(kDt);
        view_->thirdPersonActive = thirdPerson;
        for (int i = 0; i < 60; ++i) engine_.Step(kDt);
    }
    CameraControl& view() { return *view_; }

private:
    Engine engine_;
    CameraControl* view_ = nullptr;
};

// One view update: the first-person offsets and roll.
void BM_FirstPersonView(benchmark::State& state) {
    ViewLevel level(false);
    for (auto _ : state) level.view().OnUpdate();
}
BENCHMARK(BM_FirstPersonView);

// One view update in third person, with its sphere cast against the town.
void BM_ThirdPersonView(benchmark::State& state) {
    ViewLevel level(true);
    for (auto _ : state) level.view().OnUpdate();
}
BENCHMARK(BM_ThirdPersonView);
}  // namespace
