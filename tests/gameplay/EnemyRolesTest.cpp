#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "ai/AI.h"
#include "platform/anim/Animation.h"
#include "platform/anim/SkinnedMeshRenderer.h"
#include "platform/anim/SkinnedModel.h"
#include "platform/content/ContentFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Flare.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/FpsFixtures.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/math/Math.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/Preferences.h"
#include "support/ShippedContent.h"

namespace {

using EnemyRolesTest = ShippedContent;

// The starting rifle's head shot kills every role but the brute at every tier; the brute
// takes two (or a better rifle).
TEST_F(EnemyRolesTest, AHeadShotOfTheStartingRifleKillsEveryRoleButTheBrute) {
    const GameObject* player = engine.Template("Player");
    ASSERT_NE(player, nullptr);
    const PlayerWeapons* weapons = player->GetComponentInChildren<PlayerWeapons>(true);
    ASSERT_TRUE(weapons && weapons->firstWeapon >= 0 &&
                weapons->firstWeapon < static_cast<int>(weapons->weaponOrder.size()));
    const WeaponBehavior* rifle =
        weapons->weaponOrder[static_cast<size_t>(weapons->firstWeapon)]->GetComponent<WeaponBehavior>();
    ASSERT_NE(rifle, nullptr);
    const float headShot = rifle->damage * rifle->headShotMultiplier;
    struct Case {
        const char* role;
        int headShots;  // that kill it
    };
    for (Case c :
         {Case{"Walker", 1}, Case{"Runner", 1}, Case{"Rifleman", 1}, Case{"Marksman", 1}, Case{"Brute", 2}})
        for (int tier = 1; tier <= 3; ++tier) {
            const std::string name = c.role + std::to_string(tier);
            const GameObject* enemy = engine.Template(name);
            ASSERT_NE(enemy, nullptr) << name;
            const float hitPoints = enemy->GetComponent<CharacterDamage>()->hitPoints;
            EXPECT_LE(hitPoints, headShot * c.headShots) << name;
            EXPECT_GT(hitPoints, headShot * (c.headShots - 1)) << name;
        }
}

// Each marksman's tell is the flare at his scope: hidden until his AI shows it, and then a
// drawn flare, bright enough for the fog to leave alone.
TEST_F(EnemyRolesTest, TheMarksmansTellIsAFlareAtHisScopeDrawnOnlyWhileShown) {
    for (int tier = 1; tier <= 3; ++tier) {
        const std::string name = "Marksman" + std::to_string(tier);
        SCOPED_TRACE(name);
        GameObject* enemy = GameObject::Spawn(*engine.Template(name), Vec3(0, -50, 0), Quat(1, 0, 0, 0));
        const AI* ai = enemy->GetComponent<AI>();
        ASSERT_TRUE(ai && ai->shotTell);
        EXPECT_EQ(ai->shotTell.Get(), enemy->transform().Find("Model/Glint")->gameObject());
        const Flare* flare = ai->shotTell->GetComponent<Flare>();
        ASSERT_NE(flare, nullptr);
        const auto drawn = [&] {
            const std::vector<Flare*>& all = Flare::AllEnabled();
            return std::find(all.begin(), all.end(), flare) != all.end();
        };
        EXPECT_FALSE(ai->shotTell->activeSelf());
        EXPECT_FALSE(drawn()) << "a glint before any shot is readied";
        ai->shotTell->SetActive(true);
        EXPECT_TRUE(drawn());
        ai->shotTell->SetActive(false);
        EXPECT_FALSE(drawn());
        GameObject::Destroy(enemy);
    }
}

// A shot that meets the drawn head scores a head shot: the head collider sits on the
// model's head joint (the skeleton is scaled with the role's height). Each figure is a
// skinned person with two arms and two legs, textured, and every clip its Animation lists
// is one its model holds.
TEST_F(EnemyRolesTest, TheHeadColliderSitsOnTheModelsHeadAndEveryClipIsTheModels) {
    for (const char* role : {"Walker", "Runner", "Brute", "Rifleman", "Marksman"})
        for (int tier = 1; tier <= 3; ++tier) {
            const std::string name = role + std::to_string(tier);
            GameObject* enemy = GameObject::Spawn(*engine.Template(name), Vec3(0, -50, 0), Quat(1, 0, 0, 0));
            ASSERT_NE(enemy, nullptr) << name;
            const Transform* head = enemy->transform().Find("Head");
            const Transform* model = enemy->transform().Find("Model");
            ASSERT_TRUE(head && model) << name;
            const auto* skin = model->gameObject()->GetComponent<SkinnedMeshRenderer>();
            ASSERT_TRUE(skin && skin->model && skin->material.mainTexture) << name;
            const SkinnedModel& m = *skin->model;
            for (const char* joint : {"Head", "Hand L", "Hand R", "Foot L", "Foot R"})
                EXPECT_GE(m.JointIndex(joint), 0) << name << " " << joint;
            std::array<Mat4, SkinnedModel::kMaxJoints> pose;
            skin->ComputeSkin(pose.data());
            const size_t h = static_cast<size_t>(m.JointIndex("Head"));
            const Vec3 drawn(pose[h] * glm::inverse(m.joints[h].inverseBind) * Vec4(0, 0, 0, 1));
            // The head's centre is a little above its joint, and forward with it.
            const Vec3 centre = Vec3(pose[h] * Vec4(0, 1.63f, 0.01f, 1));
            EXPECT_LT(glm::distance(centre, head->position()), 0.03f) << name;
            EXPECT_GT(glm::distance(drawn, head->position()), 0.02f) << name;
            for (const AnimationState& s : model->gameObject()->GetComponent<Animation>()->States())
                EXPECT_GE(m.ClipIndex(s.name()), 0) << name << " " << s.name();
            GameObject::Destroy(enemy);
        }
}

// Two copies of one shipped figure, as a wave spawns them, each move by their own clip:
// one walking, one standing, and the walker's hips swing as its clip plays.
TEST_F(EnemyRolesTest, SpawnedFiguresSwingTheirLegsEachByItsOwnClip) {
    for (const char* role : {"Walker", "Rifleman"}) {
        const GameObject* original = engine.Template(std::string(role) + "1");
        ASSERT_NE(original, nullptr) << role;
        GameObject* walker = GameObject::Spawn(*original, Vec3(0, -50, 0), Quat(1, 0, 0, 0));
        GameObject* stander = GameObject::Spawn(*original, Vec3(5, -50, 0), Quat(1, 0, 0, 0));
        for (GameObject* go : {walker, stander})
            for (AI* ai : go->GetComponents<AI>()) ai->SetEnabled(false);  // the clips alone
        walker->GetComponentInChildren<Animation>()->Play("walk");
        stander->GetComponentInChildren<Animation>()->Play("idle");
        const auto* walk = walker->GetComponentInChildren<SkinnedMeshRenderer>();
        const auto* stand = stander->GetComponentInChildren<SkinnedMeshRenderer>();
        ASSERT_TRUE(walk && stand) << role;
        const size_t hip = static_cast<size_t>(walk->model->JointIndex("Upper Leg L"));
        auto legTurn = [&](const SkinnedMeshRenderer& r) {
            std::array<Quat, SkinnedModel::kMaxJoints> rot;
            std::array<Vec3, SkinnedModel::kMaxJoints> pos;
            r.ComputePose(rot.data(), pos.data());
            return rot[hip];
        };
        float swing = 0, restingSwing = 0;
        const Quat start = legTurn(*walk), restingStart = legTurn(*stand);
        for (int frame = 0; frame < 40; ++frame) {
            engine.Step(Time::kFixedStep);
            swing = std::max(swing, Math::Angle(start, legTurn(*walk)));
            restingSwing = std::max(restingSwing, Math::Angle(restingStart, legTurn(*stand)));
        }
        EXPECT_GT(swing, 10) << role;
        EXPECT_LT(restingSwing, swing / 2) << role;
    }
}

// A round from the player's rifle flinches each shipped figure from where it lands: the
// head, the chest, or the legs below the hips, each by its own clip over the walk.
TEST_F(EnemyRolesTest, AHitFlinchesTheBodyPartItLandsOn) {
    struct Case {
        float height;  // of the shot above the figure's feet, as a share of its head's height
        const char* clip;
    };
    const Case cases[] = {{1, CharacterDamage::kHeadHitClip},
                          {0.72f, CharacterDamage::kHitClip},
                          {0.3f, CharacterDamage::kLegHitClip}};
    for (const char* role : {"Walker", "Runner", "Brute", "Rifleman", "Marksman"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(role) + " " + c.clip);
            GameObject* enemy = GameObject::Spawn(*engine.Template(std::string(role) + "1"), Vec3(0, 0, 10),
                                                  Quat(1, 0, 0, 0));
            for (AI* ai : enemy->GetComponents<AI>()) ai->SetEnabled(false);  // the clips alone
            enemy->GetComponent<CharacterDamage>()->hitPoints = 1e6f;
            auto* anim = enemy->GetComponentInChildren<Animation>();
            anim->Play("walk");
            const float height = c.height * enemy->transform().Find("Head")->position().y;
            PlayerRig rig = MakePlayer(Vec3(0, height - 0.8f, 0));  // the view at the shot's height
            engine.Step(Time::kFixedStep);
            ASSERT_TRUE(rig.rifle->Fire());
            ASSERT_TRUE(rig.player->lastShot().damaged);
            for (const char* clip :
                 {CharacterDamage::kHeadHitClip, CharacterDamage::kHitClip, CharacterDamage::kLegHitClip})
                EXPECT_EQ(anim->IsPlaying(clip), std::string(clip) == c.clip) << clip;
            EXPECT_TRUE(anim->IsPlaying("walk"));
            GameObject::Destroy(enemy);
            GameObject::Destroy(rig.player->gameObject());
            engine.Step(Time::kFixedStep);
        }
}

}  // namespace
