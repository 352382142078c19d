/*
 * Exercises the customization panel of one sniper rifle: saved choices, previews, buying,
 * equipping and the camera move. The fixture adds a weapon model template with three categories to
 * the store window, and OpenOnSniper walks the store to that weapon and picks up its customization
 * component. Tests write saved keys and balances first, then call OpenOnSniper, then open the
 * panel and click. Results are read from three places that must agree: the model's parts and skin,
 * the panel's buttons and the preference keys.
 */
#include "StoreFixture.h"
#include "frontend/ScreenManager.h"
#include "frontend/TopPanelController.h"
#include "platform/math/Math.h"
#include "weapons/mu_CustomizationButton.h"
#include "weapons/mu_WeaponCustomization.h"

namespace {

// The store with a customizable Sniper 1 (catalogue 1/1): muzzle (0), sight (1) and skin
// (2) categories of three options each, priced 200.
class WeaponCustomizationTest : public StoreFixture {
protected:
    // Only registers templates and opens nothing. The charging test calls it again for each of its
    // cases, so it must stay repeatable on a new engine.
    void SetUp() override {
        StoreFixture::SetUp();
        Engine::Get().RegisterTemplate("OptionButton", [](GameObject& root) {
            root.AddComponent<Button>();
            auto* b = root.AddComponent<mu_CustomizationButton>();
            b->imgLock = Engine::Get().CreateObject("Lock", &root.transform());
            b->imgSelected = Engine::Get().CreateObject("Tick", &root.transform());
            b->imgBorder = Engine::Get().CreateObject("Border", &root.transform());
        });
        Engine::Get().RegisterTemplate("Sniper", [](GameObject& root) {
            auto* custom = root.AddComponent<mu_WeaponCustomization>();
            // These ids must match the catalogue slot that OpenOnSniper gives the model, since
            // they become the "11" in keys such as "Buy11Sight12".
            custom->weaponCatId = 1;
            custom->weaponListId = 1;
            custom->modelRenderers.push_back(
                Engine::Get().CreateObject("Body", &root.transform())->AddComponent<SkinnedMeshRenderer>());
            // The order here fixes the category numbers used throughout: 0 muzzle, 1 sight, 2
            // skin. Reordering it would break the Part and Skin helpers as well as the literal
            // keys in the tests.
            const CustomizableType types[] = {CustomizableType::Muzzle, CustomizableType::Sight,
                                              CustomizableType::Texture};
            for (CustomizableType type : types) {
                Customizations c;
                c.customizableType = type;
                GameObject* view = Engine::Get().CreateObject("View", &root.transform());
                // A viewpoint away from the origin gives the camera a real distance to cover.
                view->transform().SetLocalPosition(Vec3(1, 2, 3));
                view->transform().SetLocalRotation(Math::Euler(0, 90, 0));
                c.camTargetPos = view;
                for (int o = 0; o < 3; ++o) {
                    WeaponCustomizationDetail d;
                    d.price = 200;
                    d.btnTexture = std::make_shared<Picture>();
                    // Each option gets a Picture of its own, because the skin checks compare
                    // shared pointers, that is, identity and not content.
                    d.texture = std::make_shared<Picture>();
                    // Skins have no object to switch on, only a texture for the model's material,
                    // so Part must not be asked for category 2. The other parts start inactive, so
                    // one found active was switched on by the code under test.
                    if (type != CustomizableType::Texture) {
                        d.customizeObject = Engine::Get().CreateObject("Part", &root.transform());
                        d.customizeObject->SetActive(false);
                    }
                    c.weaponCustomizationDetail.push_back(d);
                }
                custom->weaponCustomization.push_back(c);
            }
        });
    }

    // Saved keys and counters have to be in place before this call, because the model is created
    // and dressed during it. `custom` is null until it returns.
    void OpenOnSniper() {
        asset = Catalogue();
        // The model and its ownership go into the asset before the window opens. Sniper 1 counts
        // as bought, so the tests are left with the purchase of its options alone.
        asset->weaponsData[1].weaponsList[1].weaponModel = Engine::Get().Template("Sniper");
        asset->weaponsData[1].weaponsList[1].buy = true;
        OpenStore(asset);
        // OpenStore wires only the parts that the plain store needs. The customization fields are
        // added here, after the window is created but before its first frame.
        loadout->Cam = Child(loadout->gameObject(), "Cam")->AddComponent<Camera>();
        loadout->winCustomization = Child(loadout->gameObject(), "WinCustomization");
        loadout->customizationDetailBtnTemplate = Engine::Get().Template("OptionButton");
        loadout->customizationDetailParent = Child(loadout->winCustomization.Get(), "Options");
        loadout->btnEquipCustomization = ButtonObject(loadout->winCustomization.Get(), "btnEquip");
        loadout->btnUnEquipCustomization = ButtonObject(loadout->winCustomization.Get(), "btnUnEquip");
        loadout->btnBuyCustomization = ButtonObject(loadout->winCustomization.Get(), "btnBuy");
        loadout->btnCloseCustomization = ButtonObject(loadout->winCustomization.Get(), "btnClose");
        Frame();
        // The category must be opened before one of its weapons is chosen. The model object is
        // read only after the frame that follows the choice.
        store->WeaponCategoryClick(1, 0);
        store->WeaponListClick(1, 1);
        Frame();
        custom = store->weaponModelObj->GetComponent<mu_WeaponCustomization>();
    }

    GameObject* Part(int category, int option) {
        return custom->weaponCustomization[category].weaponCustomizationDetail[option].customizeObject.Get();
    }
    const std::shared_ptr<Picture>& Skin(int option) {
        return custom->weaponCustomization[2].weaponCustomizationDetail[option].texture;
    }
    // The body is the single renderer registered with the model, so its main texture stands for
    // the whole skin.
    const std::shared_ptr<Picture>& ShownSkin() { return custom->modelRenderers[0]->material.mainTexture; }
    void Click(const Ref<GameObject>& button) { button->GetComponent<Button>()->Click(); }

    std::shared_ptr<WeaponsAsset> asset;
    mu_WeaponCustomization* custom = nullptr;
};

// A key is the plain run of catalogue category, weapon, type name, customization category and
// option. With no separator, 10 and 2 become "102", and 2 and 11 become "211"; likewise 1, 12 and
// 11, 2 both give "112".
TEST(CustomizationKeys, KeepTheirSeparatorFreeFormCollisionsIncluded) {
    EXPECT_EQ(mu_WeaponCustomization::BuyKey(0, 2, CustomizableType::Sight, 1, 3), "Buy02Sight13");
    EXPECT_EQ(mu_WeaponCustomization::SelectedKey(0, 2, CustomizableType::Sight, 1, 3), "Selected02Sight13");
    EXPECT_EQ(mu_WeaponCustomization::BuyKey(10, 2, CustomizableType::Texture, 2, 11), "Buy102Texture211");
    // Weapons 1/12 and 11/2 share their keys; saved installs rely on the form as it is.
    EXPECT_EQ(mu_WeaponCustomization::BuyKey(1, 12, CustomizableType::Muzzle, 0, 0),
              mu_WeaponCustomization::BuyKey(11, 2, CustomizableType::Muzzle, 0, 0));
}

// Closing by the panel's X or by the top panel's Back leaves one consistent store: the
// panel shut, the attachments back to the equipped ones, the weapon list shown and not
// the category panel over it. A second Back goes on to the categories.
TEST_F(WeaponCustomizationTest, CloseAndBackLeaveTheWeaponListShownAndThePanelShut) {
    OpenOnSniper();
    GameObject* panel = loadout->winCustomization.Get();
    TopPanelController* top = GameObject::Create("WinTopPanel")->AddComponent<TopPanelController>();
    // The second round starts from the state the first one left, so it also shows that the panel
    // can be reopened after a close.
    for (const char* how : {"close", "back"}) {
        store->OpenCustomizationPanel(true);
        custom->CustomizationCategoryClick(1, 2);  // previews sight 2, not bought
        // Without these two checks the later "not active" expectations would also pass if the
        // panel or the preview had not appeared at all.
        ASSERT_TRUE(panel->activeSelf()) << how;
        ASSERT_TRUE(Part(1, 2)->activeSelf()) << how;
        if (std::string(how) == "close")
            Click(loadout->btnCloseCustomization);
        else
            top->OnBackButtonClick();
        EXPECT_FALSE(panel->activeSelf()) << how;
        EXPECT_FALSE(Part(1, 2)->activeSelf()) << how;
        EXPECT_TRUE(loadout->winWeaponList->activeSelf()) << how;
        EXPECT_FALSE(loadout->winWeaponsCategory->activeSelf()) << how;
        EXPECT_EQ(ScreenManager::Instance()->screens, Screens::WeaponSelection) << how;
        EXPECT_FALSE(loadout->CameraLerpForWeapon) << how << ": the camera goes back to rest";
    }
    // The loop ended on the weapon list with the panel shut, so this Back has only the list left
    // to leave.
    top->OnBackButtonClick();
    EXPECT_TRUE(loadout->winWeaponsCategory->activeSelf());
    EXPECT_FALSE(loadout->winWeaponList->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(ScreenManager::Instance()->screens, Screens::WeaponCategory);
}

TEST_F(WeaponCustomizationTest, PreviewShowsTheSavedSightAndSkinTogether) {
    // Read as weapon 1/1, sight (category 1), option 2. The next key is the same weapon's skin
    // (category 2), option 1.
    Preferences::Store().SetInt("Selected11Sight12", 1);
    Preferences::Store().SetInt("Selected11Texture21", 1);
    OpenOnSniper();
    EXPECT_TRUE(Part(1, 2)->activeSelf());
    EXPECT_FALSE(Part(1, 0)->activeSelf());
    // No muzzle key is saved, and then no muzzle is shown: option 0 is not a fallback for parts.
    EXPECT_FALSE(Part(0, 0)->activeSelf());
    EXPECT_EQ(ShownSkin(), Skin(1));

    // Closing has to restore the categories that were not visited too. Resetting them to a default
    // would lose the saved sight and skin here.
    store->OpenCustomizationPanel(true);  // opens on the muzzles; sight and skin never opened
    custom->CloseCustomization();
    EXPECT_TRUE(Part(1, 2)->activeSelf());
    EXPECT_EQ(ShownSkin(), Skin(1));
}

// `counters` tells whether live coin and diamond components exist or only the saved totals do. The
// last two fields are the balances expected after the purchase attempts.
struct ChargeCase {
    const char* name;
    bool counters;
    int32_t coins, diamonds;
    bool bought;
    int32_t coinsAfter, diamondsAfter;
};

TEST_F(WeaponCustomizationTest, BuyChargesOnceCoinsFirstThenDiamonds) {
    // The option costs 200. With 500 of both, coins pay alone and drop to 300. With 100 coins and
    // 250 diamonds, diamonds pay and drop to 50; the price is not split. 199 of each is one short
    // in both, although the sum would do. 150 coins and 200 diamonds show that an exact amount is
    // enough.
    const ChargeCase cases[] = {
        {"both reach it: coins only", true, 500, 500, true, 300, 500},
        {"only diamonds reach it", true, 100, 250, true, 100, 50},
        {"neither", true, 199, 199, false, 199, 199},
        {"no live counters: the saved totals", false, 150, 200, true, 150, 0},
    };
    for (const ChargeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs on its own engine, and so SetUp registers the templates again. The third
        // case expects "Buy11Sight12" to be 0 after two cases that bought it, so no saved value
        // may carry over.
        Engine caseEngine;
        SetUp();
        CoinManager* coins = nullptr;
        DiamondManager* diamonds = nullptr;
        if (c.counters) {
            coins = Coins(c.coins);
            diamonds = Diamonds(c.diamonds);
        } else {
            GlobalValue::SetTotalCash(c.coins);
            GlobalValue::SetTotalGold(c.diamonds);
        }
        OpenOnSniper();
        store->OpenCustomizationPanel(true);
        custom->CustomizationCategoryClick(1, 2);
        EXPECT_TRUE(loadout->btnBuyCustomization->activeSelf());
        Click(loadout->btnBuyCustomization);
        Click(loadout->btnBuyCustomization);  // a second click charges nothing more
        // Calls the handler directly, so the single charge cannot depend on the buy button being
        // hidden after the first purchase.
        custom->BuyClick(1, 2);
        EXPECT_EQ(GlobalValue::TotalCash(), c.coinsAfter);
        EXPECT_EQ(GlobalValue::TotalGold(), c.diamondsAfter);
        // Both counters are created together, so checking one pointer covers the other. Where they
        // exist, their figures must match the saved totals.
        if (coins) {
            EXPECT_EQ(coins->Coin(), c.coinsAfter);
            EXPECT_EQ(diamonds->Diamond(), c.diamondsAfter);
        }
        EXPECT_EQ(Preferences::Store().GetInt("Buy11Sight12"), c.bought ? 1 : 0);
        // Exactly one of the two buttons shows: equip for an owned option, buy for one that is
        // not.
        EXPECT_EQ(loadout->btnEquipCustomization->activeSelf(), c.bought);
        EXPECT_EQ(loadout->btnBuyCustomization->activeSelf(), !c.bought);
    }
}

TEST_F(WeaponCustomizationTest, EquippingASightSwapsSightsOnlyAndIsSaved) {
    // Sight 2 is owned but not worn, sight 0 is worn, and muzzle 1 is worn in another category.
    // Equipping sight 2 must therefore clear one key and leave the muzzle's alone.
    Preferences::Store().SetInt("Buy11Sight12", 1);
    Preferences::Store().SetInt("Selected11Sight10", 1);
    Preferences::Store().SetInt("Selected11Muzzle01", 1);
    OpenOnSniper();
    store->OpenCustomizationPanel(true);
    custom->CustomizationCategoryClick(1, 2);
    Click(loadout->btnEquipCustomization);
    EXPECT_TRUE(Part(1, 2)->activeSelf());
    EXPECT_FALSE(Part(1, 0)->activeSelf());
    EXPECT_EQ(Preferences::Store().GetInt("Selected11Sight12"), 1);
    // The replaced sight's key has to go back to 0, or two sights would be saved as selected at
    // once.
    EXPECT_EQ(Preferences::Store().GetInt("Selected11Sight10"), 0);
    EXPECT_EQ(Preferences::Store().GetInt("Selected11Muzzle01"), 1);
    EXPECT_TRUE(loadout->btnUnEquipCustomization->activeSelf());
    custom->CloseCustomization();  // the muzzle previewed while open goes back to the equipped one
    // Opening the panel started on the muzzles, so this shows that the close undoes that preview
    // without touching the newly equipped sight.
    EXPECT_TRUE(Part(0, 1)->activeSelf());
    EXPECT_FALSE(Part(0, 0)->activeSelf());
    EXPECT_TRUE(Part(1, 2)->activeSelf());
}

TEST_F(WeaponCustomizationTest, ClosingPutsTheEquippedSkinBackOrOptionZerosAfterAnUnequip) {
    Preferences::Store().SetInt("Buy11Texture22", 1);
    Preferences::Store().SetInt("Selected11Texture22", 1);
    OpenOnSniper();
    store->OpenCustomizationPanel(true);
    custom->CustomizationCategoryClick(2, 1);  // previews skin 1
    EXPECT_EQ(ShownSkin(), Skin(1));
    custom->CloseCustomization();
    EXPECT_EQ(ShownSkin(), Skin(2));  // the saved skin, not option 0's
    EXPECT_FALSE(loadout->winCustomization->activeSelf());

    store->OpenCustomizationPanel(true);
    custom->CustomizationCategoryClick(2, 2);
    // Removes the saved choice of skin 2, so the close that follows has none to return to and
    // falls back to option 0. A skin differs here from a muzzle or sight, which simply disappears.
    custom->UnEquiped(2, 2);
    custom->CloseCustomization();
    EXPECT_EQ(ShownSkin(), Skin(0));
}

TEST_F(WeaponCustomizationTest, CameraGlidesToTheViewpointAndBackToRest) {
    OpenOnSniper();
    store->OpenCustomizationPanel(true);
    custom->CustomizationCategoryClick(1, 0);
    // The world position is copied once, and both distance checks measure against it.
    const Vec3 view = custom->weaponCustomization[1].camTargetPos->transform().position();
    // Five frames in, the camera must still be more than 0.01 away, which rules out a jump. The 70
    // after them make 75, or 1.25 s at 60 steps a second.
    for (int i = 0; i < 5; ++i) Frame();  // under way: not there yet
    EXPECT_GT(Math::Distance(loadout->Cam->transform().position(), view), 0.01f);
    for (int i = 0; i < 70; ++i) Frame();  // 1.25 s: there, and it stays
    EXPECT_LT(Math::Distance(loadout->Cam->transform().position(), view), 1e-4f);
    // Dragging the weapon is off while the camera holds a viewpoint and comes back on once it has
    // returned to rest.
    EXPECT_FALSE(loadout->isDragWeapon);

    custom->CloseCustomization();
    for (int i = 0; i < 75; ++i) Frame();
    // The camera was created without a position of its own, so rest is the origin.
    EXPECT_LT(Math::Distance(loadout->Cam->transform().position(), Vec3(0, 0, 0)), 1e-4f);
    EXPECT_TRUE(loadout->isDragWeapon);
}

}  // namespace
