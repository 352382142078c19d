#include <gtest/gtest.h>

#include "core/GlobalValue.h"
#include "frontend/FrontEndFixture.h"
#include "platform/anim/SkinnedMeshRenderer.h"
#include "platform/anim/SkinnedModel.h"
#include "platform/engine/Camera.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shooting/ScopeHandler.h"
#include "shooting/ScopeSway.h"
#include "weapons/EquippedRifle.h"
#include "weapons/RifleModel.h"
#include "weapons/mu_WeaponCustomization.h"

namespace {

const std::string kWeapons = "Player/Lean/Camera Rig/Main Camera/Weapons";

// The shipped player and catalogue: what the store saved is what the mission hands over.
class EquippedRifleTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        UseShippedContent();
    }

    // The player as a mission shows it (its weapon root is created with it).
    GameObject* SpawnPlayer() {
        GameObject* player = GameObject::Spawn(*engine.Template("Player"));
        Frame();
        return player;
    }

    static EquippedRifle* Equipper(GameObject* player) {
        return player->GetComponentInChildren<EquippedRifle>(true);
    }

    static bool Shown(const GameObject* model, const char* child) {
        const Transform* t = model->transform().Find(child);
        return t && t->gameObject()->activeSelf();
    }
};

TEST_F(EquippedRifleTest, TheStartingSlotCarriesTheEquippedWeaponAsTheStoreShowsIt) {
    struct Case {
        int cat, list;
        const char* name;
        const char* model;
    };
    for (Case c : {Case{0, 0, "CARBINE", "Gun_Carbine"}, Case{1, 0, "HAWK", "Gun_Hawk"},
                   Case{2, 2, "MAULER", "Gun_Mauler"}}) {
        GlobalValue::SetCurrentWeaponCat(c.cat);
        GlobalValue::SetCurrentWeaponList(c.list);
        GameObject* player = SpawnPlayer();
        EquippedRifle* equipper = Equipper(player);
        ASSERT_NE(equipper, nullptr);
        const WeaponsList& shown = *equipper->weaponsAsset->Weapon(c.cat, c.list);
        WeaponBehavior* rifle = equipper->rifle.Get();
        ASSERT_NE(rifle, nullptr) << c.name;
        // The free first character leaves the store's figures exactly as they are.
        EXPECT_EQ(rifle->weaponName, c.name);
        EXPECT_FLOAT_EQ(rifle->damage, shown.Damage) << c.name;
        EXPECT_FLOAT_EQ(rifle->range, shown.Range) << c.name;
        EXPECT_FLOAT_EQ(rifle->fireRate, shown.FireRate) << c.name;
        EXPECT_FLOAT_EQ(rifle->reloadTime, shown.ReloadTime) << c.name;
        EXPECT_EQ(rifle->magazineSize, static_cast<int>(shown.clipSize)) << c.name;
        EXPECT_EQ(rifle->bulletsLeft, rifle->magazineSize) << c.name;
        EXPECT_EQ(rifle->ammo, rifle->magazineSize * equipper->spareMagazines) << c.name;
        // Its model is in the hands, on the weapon camera's layer, with nothing to collide with.
        ASSERT_NE(equipper->model.Get(), nullptr) << c.name;
        EXPECT_EQ(equipper->model->name, c.model);
        EXPECT_EQ(equipper->model->layer, 8);
        EXPECT_FALSE(Shown(rifle->gameObject(), "Model")) << "the slot's own model makes way";
        std::vector<Collider*> colliders;
        equipper->model->GetComponentsInChildren(colliders, true);
        for (Collider* collider : colliders) EXPECT_FALSE(collider->enabled()) << c.name;
        GameObject::Destroy(player);
        Frame();
    }
}

// A bought and equipped sight and muzzle show on the rifle in the hands and do what they
// say: the sight's zoom narrows the scope, a silencer carries the shot less far.
TEST_F(EquippedRifleTest, SavedAttachmentsShowAndApply) {
    GlobalValue::SetCurrentWeaponCat(1);
    GlobalValue::SetCurrentWeaponList(0);
    Preferences::Store().SetInt(mu_WeaponCustomization::SelectedKey(1, 0, CustomizableType::Sight, 1, 2), 1);
    Preferences::Store().SetInt(mu_WeaponCustomization::SelectedKey(1, 0, CustomizableType::Muzzle, 0, 2), 1);
    GameObject* player = SpawnPlayer();
    EquippedRifle* equipper = Equipper(player);
    WeaponBehavior* rifle = equipper->rifle.Get();
    ASSERT_NE(rifle, nullptr);
    GameObject* model = equipper->model.Get();
    EXPECT_TRUE(Shown(model, "SightScope"));
    EXPECT_FALSE(Shown(model, "SightRed"));
    EXPECT_TRUE(Shown(model, "MuzzleSilencer"));
    EXPECT_FLOAT_EQ(equipper->zoom, 8);
    EXPECT_FLOAT_EQ(rifle->noise, 0.4f);
    // Eight times against a 60 degree view: about 8.3 degrees.
    EXPECT_NEAR(equipper->FovFor(8), 8.25f, 0.05f);
    // The rounds leave from the model's own muzzle: the silencer's far end, past the barrel.
    const Vec3 tip = model->transform().Find("MuzzlePoint")->position();
    EXPECT_LT(Math::Distance(rifle->muzzlePoint->transform().position(), tip), 1e-4f);
    const Transform* silencer = model->transform().Find("MuzzleSilencer");
    const Vec3 barrelEnd = silencer->position();
    const Vec3 forward = model->transform().TransformDirection(Vec3(1, 0, 0));
    EXPECT_GT(glm::dot(tip - barrelEnd, glm::normalize(forward)), 0.1f) << "at the silencer's tip";
}

// The Hawk with no sight fitted is looked through with its own sight: its own zoom and its
// own sight's reticle, the own sight on the rifle in the hands; a fitted sight brings its own.
TEST_F(EquippedRifleTest, TheSightInUseIsTheFittedOneOrElseTheRiflesOwn) {
    struct Case {
        const char* what;
        int sight;  // the saved sight option, -1: none
        float zoom;
        const char* reticle;
        bool ownSightShown;
    };
    for (const Case c : {Case{"nothing fitted", -1, 6, "shooting/reticle_duplex", true},
                         Case{"the iron sight", 0, 3, "shooting/reticle_chevron", false}}) {
        SCOPED_TRACE(c.what);
        GlobalValue::SetCurrentWeaponCat(1);
        GlobalValue::SetCurrentWeaponList(0);
        for (int o = 0; o < 3; ++o)
            Preferences::Store().SetInt(
                mu_WeaponCustomization::SelectedKey(1, 0, CustomizableType::Sight, 1, o),
                o == c.sight ? 1 : 0);
        // The mission's scene gives each rifle slot its scope; the bare template has none.
        GameObject* slot = engine.Template("Player")
                               ->transform()
                               .Find("Lean/Camera Rig/Main Camera/Weapons/Sniper Rifle")
                               ->gameObject();
        if (!slot->GetComponent<ScopeHandler>()) slot->AddComponent<ScopeHandler>();
        GameObject* player = SpawnPlayer();
        EquippedRifle* equipper = Equipper(player);
        ASSERT_TRUE(equipper->rifle && equipper->model);
        EXPECT_FLOAT_EQ(equipper->zoom, c.zoom);
        const auto* scope = equipper->rifle->gameObject()->GetComponent<ScopeHandler>();
        ASSERT_TRUE(scope && scope->reticle);
        EXPECT_EQ(scope->reticle->name, c.reticle);
        EXPECT_EQ(Shown(equipper->model.Get(), "OwnSight"), c.ownSightShown);
        EXPECT_TRUE(Shown(equipper->model.Get(), "OwnMuzzle")) << "no muzzle fitted";
        GameObject::Destroy(player);
        Frame();
    }
}

// What the character screen's bars say holds in the mission: power is hit points, damage
// adds to the rifle's, fire rate shortens shots and reloads, stability steadies the scope.
TEST_F(EquippedRifleTest, TheChosenCharactersBarsHoldInTheMission) {
    GlobalValue::SetCurrentWeaponCat(1);
    GlobalValue::SetCurrentWeaponList(0);
    struct Measured {
        float hitPoints, damage, fireRate, reload;
    };
    std::vector<Measured> heroes;
    for (int hero = 0; hero < 4; ++hero) {
        GlobalValue::SetSelectedWeapon(hero);
        Preferences::Store().SetInt(std::to_string(hero), 1);
        GameObject* player = SpawnPlayer();
        const WeaponBehavior* rifle = Equipper(player)->rifle.Get();
        ASSERT_NE(rifle, nullptr);
        auto* weapons = player->GetComponentInChildren<PlayerWeapons>(true);
        EXPECT_EQ(weapons->WeaponAt(hero + 1), rifle) << "the chosen character's slot holds the rifle";
        const auto* body = player->GetComponent<PlayerCharacter>();
        EXPECT_FLOAT_EQ(body->hitPoints, body->maximumHitPoints);
        heroes.push_back({body->maximumHitPoints, rifle->damage, rifle->fireRate, rifle->reloadTime});
        GameObject::Destroy(player);
        Frame();
    }
    const auto& list = Equipper(SpawnPlayer())->characterSelection->characters;
    EXPECT_FLOAT_EQ(heroes[0].hitPoints, 100);
    EXPECT_FLOAT_EQ(heroes[0].damage, 115);
    for (size_t a = 0; a < heroes.size(); ++a)
        for (size_t b = 0; b < heroes.size(); ++b) {
            if (list[a].power > list[b].power) EXPECT_GT(heroes[a].hitPoints, heroes[b].hitPoints);
            if (list[a].damage > list[b].damage) EXPECT_GT(heroes[a].damage, heroes[b].damage);
            if (list[a].fireRate > list[b].fireRate) {
                EXPECT_LT(heroes[a].fireRate, heroes[b].fireRate);
                EXPECT_LT(heroes[a].reload, heroes[b].reload);
            }
        }
}

TEST_F(EquippedRifleTest, AWeaponTheCatalogueDoesNotHoldLeavesTheSlotsOwnRifle) {
    GlobalValue::SetCurrentWeaponCat(7);
    GlobalValue::SetCurrentWeaponList(0);
    GameObject* player = SpawnPlayer();
    EXPECT_EQ(Equipper(player)->rifle.Get(), nullptr);
    auto* weapons = player->GetComponentInChildren<PlayerWeapons>(true);
    EXPECT_EQ(weapons->WeaponAt(1)->weaponName, "Sniper Rifle");
    EXPECT_TRUE(log.Contains("the catalogue has no weapon 0 in category 7"));
}

}  // namespace

// Played as a player plays it: a rifle and a sight bought and equipped through the store's
// buttons are the rifle, the sight and the magazine of the mission that follows.
class StoreToMissionTest : public EquippedRifleTest {
protected:
    void Press(const std::string& path, int frames = 1) {
        Click(path.c_str());
        for (int i = 0; i < frames; ++i) Frame();
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * Time::kFixedFramesPerSecond); ++i) Frame();
    }
};

TEST_F(StoreToMissionTest, TheBoughtRifleAndSightAreTheOnesInTheMission) {
    Preferences::Store().SetInt("FirstRun", 1);
    Preferences::Store().SetInt("TutorialDone", 1);
    GlobalValue::SetTotalCash(6000);
    ASSERT_TRUE(engine.LoadScene("Menu"));
    Seconds(0.1f);
    const int coins = GlobalValue::TotalCash();  // with the welcome gift
    const std::string store = "WinWeaponStore/";
    const std::string panel = store + "WinCustomization/";
    Press("WinMainMenu/btnPlay", 2);
    Press(store + "WinWeaponsCategory/Categories/WeaponCatButton1");
    EXPECT_EQ(GameObject::Find(store + "WinWeaponList/txtWeaponName")->GetComponent<Text>()->text, "HAWK");
    Press(store + "WinWeaponList/Actions/btnBuy");
    EXPECT_EQ(GlobalValue::TotalCash(), coins - 2800);
    Press(store + "WinWeaponList/Actions/btnEquipe");
    Press(store + "WinWeaponList/Actions/btnCustomization");
    Press(panel + "Headers/CustomizationHeaderButton1");
    Press(panel + "Options/CustomizationButton2");
    Press(panel + "btnBuyCustomization");
    Press(panel + "btnEquipCustomization");
    Press(panel + "btnCloseCustomization");
    EXPECT_EQ(GlobalValue::TotalCash(), coins - 2800 - 600);
    Press(store + "btnNext", 2);
    Press("WinCharacterSelection/Panel/btnSelect", 2);
    Press("WinMapSelection/winMissions/btnPlay");
    Seconds(3);
    ASSERT_EQ(engine.ActiveSceneName(), "GamePlay");
    Press("WinInstructions/Panel/btnStart", 3);

    GameObject* player = GameObject::Find("Player");
    ASSERT_NE(player, nullptr);
    const WeaponBehavior* rifle =
        player->GetComponentInChildren<PlayerWeapons>(true)->CurrentWeaponBehavior();
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->weaponName, "HAWK");
    const EquippedRifle* equipper = Equipper(player);
    const int magazine = static_cast<int>(equipper->weaponsAsset->Weapon(1, 0)->clipSize);
    EXPECT_EQ(rifle->magazineSize, magazine);
    ASSERT_NE(equipper->model.Get(), nullptr);
    EXPECT_TRUE(equipper->model->activeInHierarchy());
    EXPECT_TRUE(Shown(equipper->model.Get(), "SightScope"));
    // The hands hold the Hawk's model with the scope on its sight mount.
    const Transform* body = equipper->model->transform().Find("Body");
    ASSERT_NE(body, nullptr);
    const auto* drawn = body->gameObject()->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(drawn && drawn->model);
    EXPECT_EQ(drawn->model->name, "rifles/hawk");
    const Transform* sight = equipper->model->transform().Find("SightScope");
    EXPECT_EQ(sight->gameObject()->GetComponent<SkinnedMeshRenderer>()->model->name,
              "rifles/parts/sight_scope");
    Vec3 mount;
    ASSERT_TRUE(RifleModel::MountPoint(*drawn->model, RifleModel::kSightMount, mount));
    EXPECT_LT(Math::Distance(sight->localPosition(), mount), 1e-5f);
    const auto* scope = rifle->gameObject()->GetComponent<ScopeHandler>();
    ASSERT_NE(scope, nullptr);
    EXPECT_NEAR(scope->zoomSlider->minValue, equipper->FovFor(8), 1e-3);
    // Up goes the scope, and in it the reticle the scope sight brings.
    for (bool down : {true, false}) {
        Input::SetButton("Zoom", down);
        Frame();
        Input::EndFrame();
    }
    ASSERT_TRUE(scope->scopeImage->activeInHierarchy());
    ASSERT_NE(scope->reticleImage->picture, nullptr);
    EXPECT_EQ(scope->reticleImage->picture->name, "shooting/reticle_mildot");
    EXPECT_TRUE(scope->reticleImage->gameObject()->activeInHierarchy());
    const GameObject* ammo = GameObject::Find("CombatHud/Panel/Ammo");
    ASSERT_NE(ammo, nullptr);
    EXPECT_EQ(ammo->GetComponent<Text>()->text,
              std::to_string(magazine) + " / " + std::to_string(magazine * equipper->spareMagazines));
}

// The reason to buy, on the shipped numbers: a head shot from the starting rifle kills
// every role but the brute at every tier; the brute takes two, and one from the first
// sniper rifle the store sells.
TEST_F(EquippedRifleTest, TheBruteTakesTwoHeadShotsFromTheStartingRifleAndOneFromTheHawk) {
    GameObject* player = SpawnPlayer();
    EquippedRifle* equipper = Equipper(player);
    const float multiplier = equipper->rifle->headShotMultiplier;
    const float starting = equipper->weaponsAsset->Weapon(0, 0)->Damage * multiplier;
    const float hawk = equipper->weaponsAsset->Weapon(1, 0)->Damage * multiplier;
    for (const char* role : {"Walker", "Runner", "Brute", "Rifleman", "Marksman"})
        for (int tier = 1; tier <= 3; ++tier) {
            const std::string name = role + std::to_string(tier);
            const GameObject* enemy = engine.Template(name);
            ASSERT_NE(enemy, nullptr) << name;
            const float hitPoints = enemy->GetComponent<CharacterDamage>()->hitPoints;
            if (std::string(role) == "Brute") {
                EXPECT_LT(starting, hitPoints) << name;
                EXPECT_GE(2 * starting, hitPoints) << name;
                EXPECT_GE(hawk, hitPoints) << name;
            } else {
                EXPECT_GE(starting, hitPoints) << name;
            }
        }
}
