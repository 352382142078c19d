/*
 * Builds a complete weapon store window in code, so that the tests deriving from this fixture can
 * drive the store through its buttons and handlers. OpenStore registers the button templates,
 * wires an object tree into the loadout and switches it on, leaving `loadout` and `store` set for
 * the helpers below it. Coins and Diamonds put a balance in place together with its live counter,
 * and Frame moves the engine on by one fixed step. The button lookups dereference `loadout` or
 * `store`, so they need OpenStore to have run.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CoinManager.h"
#include "core/DiamondManager.h"
#include "core/GlobalValue.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Button.h"
#include "support/LogCapture.h"
#include "weapons/WeaponStore.h"
#include "weapons/mu_Loadout.h"
#include "weapons/mu_WeaponCatButton.h"
#include "weapons/mu_WeaponListButton.h"

// A store window built in code over a small catalogue: category "Rifles" (2 weapons),
// "Snipers" (3 weapons, prices 100 / 300 / 900) and "Empty" (none).
class StoreFixture : public ::testing::Test {
protected:
    // Returns a fresh asset on each call, so a test may change its flags without touching another
    // catalogue. Weapon names count from 0 within their category: "Snipers 2" is the one priced
    // 900, with a CashPrice of 9000. Flags such as buy and selected keep their defaults.
    static std::shared_ptr<WeaponsAsset> Catalogue() {
        auto asset = std::make_shared<WeaponsAsset>();
        auto category = [&](const char* name, std::initializer_list<int> prices) {
            WeaponsData c;
            c.name = name;
            int n = 0;
            for (int price : prices) {
                WeaponsList w;
                w.name = std::string(name) + " " + std::to_string(n++);
                w.Price = price;
                w.CashPrice = price * 10;
                w.Damage = 2.5f;
                c.weaponsList.push_back(w);
            }
            asset->weaponsData.push_back(c);
        };
        category("Rifles", {0, 50});
        category("Snipers", {100, 300, 900});
        category("Empty", {});
        return asset;
    }

    // A null parent makes a root object.
    GameObject* Child(GameObject* parent, const std::string& name) {
        return GameObject::Create(name, parent ? &parent->transform() : nullptr);
    }
    GameObject* ButtonObject(GameObject* parent, const std::string& name) {
        GameObject* go = Child(parent, name);
        go->AddComponent<Button>();
        return go;
    }
    template <class T>
    T* Label(GameObject* parent, const std::string& name) {
        return Child(parent, name)->AddComponent<T>();
    }

    void MakeButtonTemplates() {
        Engine::Get().RegisterTemplate("CatButton", [](GameObject& root) {
            root.AddComponent<Button>();
            auto* view = root.AddComponent<mu_WeaponCatButton>();
            view->txtweaponCatName =
                Engine::Get().CreateObject("Name", &root.transform())->AddComponent<Text>();
        });
        Engine::Get().RegisterTemplate("WeaponButton", [](GameObject& root) {
            root.AddComponent<Button>();
            auto* view = root.AddComponent<mu_WeaponListButton>();
            view->txtWeaponName = Engine::Get().CreateObject("Name", &root.transform())->AddComponent<Text>();
            view->imgLock = Engine::Get().CreateObject("Lock", &root.transform());
            view->imgSelected = Engine::Get().CreateObject("Tick", &root.transform());
            view->imgBorder = Engine::Get().CreateObject("Border", &root.transform());
        });
    }

    // The window, created (OnCreate) at once; call Frame() for its first frame.
    WeaponStore* OpenStore(std::shared_ptr<WeaponsAsset> asset) {
        MakeButtonTemplates();
        GameObject* root = GameObject::Create("WinWeaponStore");
        // The root stays inactive while components are added and references filled in, so the
        // window does not start up with half of them empty. SetActive(true) therefore has to come
        // after the last assignment, and a new loadout field belongs above it.
        root->SetActive(false);
        loadout = root->AddComponent<mu_Loadout>();
        store = root->AddComponent<WeaponStore>();
        store->weaponsAsset.data = asset;
        loadout->btnTemplate = Engine::Get().Template("CatButton");
        loadout->btnTemplateWeaponList = Engine::Get().Template("WeaponButton");
        loadout->winWeaponsCategory = Child(root, "WinWeaponsCategory");
        loadout->weaponCatParent = Child(loadout->winWeaponsCategory.Get(), "Categories");
        loadout->winWeaponList = Child(root, "WinWeaponList");
        GameObject* list = loadout->winWeaponList.Get();
        loadout->weaponListParent = Child(list, "WeaponList");
        loadout->btnBuy = ButtonObject(list, "btnBuy");
        loadout->btnBuyWithGold = ButtonObject(list, "btnBuyWithGold");
        loadout->btnEquipe = ButtonObject(list, "btnEquipe");
        loadout->btnEquiped = Child(list, "btnEquiped");
        loadout->txtWeaponPrice = Label<Text>(list, "txtPrice");
        loadout->txtWeaponPriceCash = Label<Text>(list, "txtPriceCash");
        loadout->DamageSlider = Label<Text>(list, "txtDamage");
        loadout->ReloadTimeSlider = Label<Text>(list, "txtReload");
        loadout->txtWeaponNameInWeaponScreen = Label<Text>(list, "txtName");
        loadout->weaponLocation = Child(list, "WeaponLocation");
        root->SetActive(true);
        return store;
    }

    CoinManager* Coins(int32_t balance) {
        // The saved total is written before the counter is added, so the balance is already in
        // place when the counter comes up.
        GlobalValue::SetTotalCash(balance);
        return GameObject::Create("Coins")->AddComponent<CoinManager>();
    }
    DiamondManager* Diamonds(int32_t balance) {
        GlobalValue::SetTotalGold(balance);
        return GameObject::Create("Diamonds")->AddComponent<DiamondManager>();
    }

    Button* ClickTarget(const Ref<GameObject>& object) { return object->GetComponent<Button>(); }
    GameObject* CategoryButton(int n) {
        return loadout->weaponCatParent->transform().GetChild(n)->gameObject();
    }
    // The store's list holds the buttons of the last category opened that had weapons. The index
    // is not range-checked, so a category must be clicked before this is called.
    mu_WeaponListButton* ListButton(int n) {
        return store->weaponListGameObj[n]->GetComponent<mu_WeaponListButton>();
    }

    void Frame() { Engine::Get().Step(Time::kFixedStep); }

    // Declared first, so it is built before the other members and destroyed after them. The two
    // pointers at the end own nothing.
    Engine engine;
    LogCapture log;
    mu_Loadout* loadout = nullptr;
    WeaponStore* store = nullptr;
};
