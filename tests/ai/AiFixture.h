/*
 * Builds a small playable level in code and gives tests the means to fill it and move time on.
 * SetUp makes the ground, navigation mesh, registry and player; a test then adds enemies, walls
 * and routes and steps the engine with Run or RunUntil. Nothing advances between those calls, so a
 * test can write fields and timestamps and know that they still hold when it reads the result. The
 * pointers kept here refer to objects in the engine's world and are not deleted by the fixture.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ai/AI.h"
#include "core/GlobalValue.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/NpcAttack.h"
#include "platform/fps/NpcRegistry.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerWalker.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/WaypointGroup.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/math/Math.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSettings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/Preferences.h"
#include "support/LogCapture.h"

// A flat 80 x 80 m level with a navigation mesh, the "NPC Manager" registry and a player
// standing still (walker switched off, so tests set stance and lean by hand) whose view
// is the main camera. Enemies are built like the shipped template: body capsule, head
// sphere tagged "Head", nav agent, damage, attack, clips and the AI.
class AiFixture : public ::testing::Test {
public:
    static constexpr float kDt = Time::kFixedStep;

    void SetUp() override {
        // A fixed seed makes random choices repeat from run to run. It is set before anything is
        // created.
        Random::Seed(11);
        GlobalValue::SetSoundHandler(1);  // as the game's first run leaves it
        // Centred at y -0.5 and 1 m thick, so its top is at y = 0, the height at which enemies and
        // routes are placed.
        Block("Ground", {0, -0.5f, 0}, {80, 1, 80});
        GameObject::Create("NavMesh")->AddComponent<NavMeshSettings>();
        registry = GameObject::Create(NpcRegistry::kObjectName)->AddComponent<NpcRegistry>();
        MakePlayer({0, 0.9f, 0});
    }

    // `position` is the centre of the box, not its foot: a wall 3 m high needs y = 1.5 to stand on
    // the ground. When called in the middle of a test, step the engine once before relying on the
    // collider.
    GameObject* Block(const std::string& name, Vec3 position, Vec3 size) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->transform().SetLocalScale(size);
        go->AddComponent<BoxCollider>()->SetStatic(true);
        return go;
    }

    // Builds the chain Player, Lean, Main Camera, Weapons, Rifle, each the child of the one
    // before, so moving the lean object carries the view and the weapons along. With the player at
    // 0.9 the camera sits 0.75 higher, at 1.65 m.
    void MakePlayer(Vec3 position) {
        GameObject* go = GameObject::Create("Player");
        go->layer = 11;
        go->transform().SetPosition(position);
        capsule = go->AddComponent<CharacterController>();
        walker = go->AddComponent<PlayerWalker>();
        walker->SetEnabled(false);
        player = go->AddComponent<PlayerCharacter>();
        GameObject* lean = GameObject::Create("Lean", &go->transform());
        walker->leanObj = Ref<GameObject>(lean);
        GameObject* view = GameObject::Create("Main Camera", &lean->transform());
        view->tag = Camera::kMainCameraTag;
        view->transform().SetLocalPosition({0, 0.75f, 0});
        view->AddComponent<Camera>();
        GameObject* weaponRoot = GameObject::Create("Weapons", &view->transform());
        weapons = weaponRoot->AddComponent<PlayerWeapons>();
        weapons->player = Ref<PlayerCharacter>(player);
        GameObject* rifleObj = GameObject::Create("Rifle", &weaponRoot->transform());
        rifle = rifleObj->AddComponent<WeaponBehavior>();
        rifle->haveWeapon = true;
        weapons->weaponOrder = {Ref<GameObject>(rifleObj)};
        player->viewCamera = Ref<GameObject>(view);
        player->weaponObj = Ref<GameObject>(weaponRoot);
    }

    // An enemy facing +Z at `position` (on the ground); `configure` runs before it wakes.
    AI* MakeEnemy(const std::string& name, Vec3 position, std::function<void(AI&)> configure = {},
                  Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        // Kept inactive while it is put together, so the components wake together at the end, with
        // the clips, faction and configured values already in place. Activating it earlier would
        // let the AI start on its defaults.
        go->SetActive(false);
        go->layer = 10;
        go->tag = "NPC";
        go->transform().SetPosition(position);
        auto* body = go->AddComponent<CapsuleCollider>();
        // Centre 0.8 and height 1.6 put the capsule's foot at the object's origin, so `position`
        // is where the enemy stands. The head sphere spans 1.52 to 1.88 and overlaps the capsule's
        // top.
        body->SetCenter({0, 0.8f, 0});
        body->SetRadius(0.35f);
        body->SetHeight(1.6f);
        GameObject* head = GameObject::Create("Head", &go->transform());
        head->tag = WeaponBehavior::kHeadTag;
        head->layer = 10;
        head->transform().SetLocalPosition({0, 1.7f, 0});
        head->AddComponent<SphereCollider>()->SetRadius(0.18f);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->radius = 0.4f;
        agent->height = 1.8f;
        go->AddComponent<CharacterDamage>();
        auto* attack = go->AddComponent<NpcAttack>();
        attack->accuracy = 0;
        attack->damage = 10;
        auto* anim = go->AddComponent<Animation>();
        anim->clips = {Clip("idle", 1), Clip("walk", 1), Clip("run", 0.6f), Clip("shoot", 0.5f)};
        auto* ai = go->AddComponent<AI>();
        ai->factionNum = 2;
        ai->eyeHeight = 1.6f;
        // Runs last, so it can override the faction and eye height set just above. An empty
        // function is skipped, because calling one would throw.
        if (configure) configure(*ai);
        go->SetActive(true);
        return ai;
    }

    static AnimationClip Clip(const std::string& name, float length) {
        AnimationClip c;
        c.name = name;
        c.length = length;
        return c;
    }
    static std::shared_ptr<AudioClip> Sound(const std::string& name, float length = 0.3f) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->length = length;
        return clip;
    }

    // Adds the waypoints in the order given and names them from 1. The points are world positions.
    WaypointGroup* Route(std::initializer_list<Vec3> points) {
        GameObject* go = GameObject::Create("Route");
        auto* group = go->AddComponent<WaypointGroup>();
        int i = 1;
        for (Vec3 p : points) {
            GameObject* w = GameObject::Create("Waypoint " + std::to_string(i++), &go->transform());
            w->transform().SetPosition(p);
            group->wayPoints.emplace_back(w);
        }
        return group;
    }

    void Run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame: a quotient of 49.9999 gives 50
        // frames, where plain truncation would lose one.
        const int frames = static_cast<int>(seconds / kDt + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Step(kDt);
    }
    // Runs until `done` holds or `seconds` pass; returns whether it held.
    bool RunUntil(float seconds, const std::function<bool()>& done) {
        const int frames = static_cast<int>(seconds / kDt + 0.5f);
        for (int i = 0; i < frames; ++i) {
            // Tested before each step, so a condition that already holds costs no time and the
            // engine stops on the very frame it comes true.
            if (done()) return true;
            engine.Step(kDt);
        }
        // Looks once more, because the last step may have been the one that made it true.
        return done();
    }
    // Makes the player's rifle count as just fired.
    void PlayerShoots() { rifle->shootStartTime = Time::time(); }

    // Distance over the ground with height ignored: from (0, 0.9, 0) to (3, 0, 4) it is 5.
    static float Flat(Vec3 a, Vec3 b) { return Math::Distance(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z)); }

    // Constructed with the fixture, and so ready before SetUp creates the first object. GoogleTest
    // makes a new fixture for each test, which gives each one a world of its own.
    Engine engine;
    LogCapture log;
    NpcRegistry* registry = nullptr;
    PlayerCharacter* player = nullptr;
    PlayerWalker* walker = nullptr;
    CharacterController* capsule = nullptr;
    PlayerWeapons* weapons = nullptr;
    WeaponBehavior* rifle = nullptr;
};
