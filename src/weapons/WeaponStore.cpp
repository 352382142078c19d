/*
 * Runs the weapon shop: saved ownership and equipped flags are laid over the catalogue, and the
 * window is driven from there. OnCreate loads the flags before OnStart spawns the category
 * buttons. A category click builds its weapon list and passes on to a weapon click, which shows
 * the model, figures and fitting buttons. currentCatId and currentListId name the weapon on show,
 * and the buy, equip and customize actions work on them. Purchases and equipping change the
 * catalogue first, then redraw the list buttons from it and save.
 */
#include "weapons/WeaponStore.h"

#include "core/GlobalValue.h"
#include "core/StoreWallet.h"
#include "platform/engine/ComponentRegistry.h"
#include "weapons/ChildObjects.h"
#include "weapons/UnreadableSave.h"
#include "weapons/WeaponStatText.h"
#include "weapons/WeaponsSaveText.h"
#include "weapons/mu_WeaponCatButton.h"
#include "weapons/mu_WeaponCustomization.h"
#include "weapons/mu_WeaponListButton.h"

SNIPER_COMPONENT(WeaponStore)

namespace {
// Labels are optional in a layout; an unset one is skipped.
void SetText(const Ref<Text>& label, const std::string& text) {
    if (label) label->text = text;
}
}  // namespace

void WeaponStore::Fields(FieldVisitor& v) {
    v.Field("weaponsAsset", weaponsAsset);
    v.Field("winCharacterSelection", winCharacterSelection);
}

void WeaponStore::OnCreate() {
    Instance = this;
    // Must come before ParseAllWeapons, which works on this text.
    SavedWeaponDataJson = GlobalValue::SaveWeaponsData();
    ParseAllWeapons();
    soundManager = FindObjectOfType<SoundManager>();
}

void WeaponStore::OnStart() {
    CoinMngr = FindObjectOfType<CoinManager>();
    DiamondMngr = FindObjectOfType<DiamondManager>();
    // May be null; the spawning, binding and click methods each test for it.
    mu_loadout = gameObject()->GetComponent<mu_Loadout>();
    if (mu_loadout) ChildObjects::Show(mu_loadout->winWeaponsCategory.Get(), true);
    SpawnCategoryButtons();
    BindActionButtons();
}

const HandlerTable& WeaponStore::Handlers() {
    // Built once for all stores, so the entries take the store as an argument. The buy entries
    // read the current ids when they run, not when the table is made. For the customization panel
    // only the exact text "false" closes; "true" or "1" opens.
    static const HandlerTable table{
        {"WeaponCategoryClick", &WeaponStore::WeaponCategoryClick},
        {"WeaponListClick", &WeaponStore::WeaponListClick},
        HandlerTable::With<WeaponStore>(
            "BuyWithCashClick", HandlerArg::None,
            [](WeaponStore& c, const HandlerValue&) { c.BuyWithCashClick(c.currentCatId, c.currentListId); }),
        HandlerTable::With<WeaponStore>(
            "BuyWithGoldClick", HandlerArg::None,
            [](WeaponStore& c, const HandlerValue&) { c.BuyWithGoldClick(c.currentCatId, c.currentListId); }),
        {"EquipeClick", &WeaponStore::EquipeClick},
        HandlerTable::With<WeaponStore>(
            "OpenCustomizationPanel", HandlerArg::Text,
            [](WeaponStore& c, const HandlerValue& v) { c.OpenCustomizationPanel(*v.text != "false"); }),
        {"CloseWindow", &WeaponStore::CloseWindow},
        {"NextClick", &WeaponStore::NextClick},
    };
    return table;
}

void WeaponStore::ParseAllWeapons() {
    WeaponsAsset* catalogue = Catalogue();
    // With no saved text the catalogue keeps the flags it came with.
    if (!catalogue || SavedWeaponDataJson.empty()) return;
    std::string why;
    const auto stored = WeaponsSaveText::Read(SavedWeaponDataJson, why);
    // Nothing has been applied yet, so the catalogue stays as it was. The text is copied aside
    // here because a later save would replace it.
    if (!stored) {
        UnreadableSave::KeepAside(GlobalValue::SaveWeaponsDataString, SavedWeaponDataJson, why);
        return;
    }
    // A result together with a reason means the text was only partly readable: the whole text is
    // kept, and the entries that could be read are still applied below.
    if (!why.empty())
        UnreadableSave::KeepAside(GlobalValue::SaveWeaponsDataString, SavedWeaponDataJson,
                                  why + "; its other entries are read");
    // Entries beyond the catalogue (a catalogue that shrank since the save) are ignored.
    const size_t categories = std::min(stored->size(), catalogue->weaponsData.size());
    for (size_t c = 0; c < categories; ++c) {
        const WeaponsSaveText::Category& from = (*stored)[c];
        WeaponsData& category = catalogue->weaponsData[c];
        category.selected = from.selected;
        // If several categories are marked, the last one wins; the same goes for weapons below.
        if (from.selected) currentCatId = static_cast<int>(c);
        // The shorter list sets the limit. With 3 saved weapons and 5 in the catalogue, the last
        // two keep the catalogue's own flags.
        const size_t weapons = std::min(from.weapons.size(), category.weaponsList.size());
        for (size_t w = 0; w < weapons; ++w) {
            WeaponsList& weapon = category.weaponsList[w];
            weapon.unlock = from.weapons[w].unlock;
            weapon.buy = from.weapons[w].buy;
            weapon.selected = from.weapons[w].selected;
            if (weapon.selected) currentListId = static_cast<int>(w);
        }
    }
}

void WeaponStore::SpawnCategoryButtons() {
    WeaponsAsset* catalogue = Catalogue();
    if (!catalogue || !mu_loadout) return;
    // Each click handler copies x, because it runs long after this row has been built. It passes
    // weapon 0 as the default, which WeaponCategoryClick replaces when the category holds the
    // equipped weapon.
    ChildObjects::SpawnRow(mu_loadout->btnTemplate, mu_loadout->weaponCatParent.Get(),
                           catalogue->weaponsData.size(), [this, catalogue](size_t x, GameObject& button) {
                               const WeaponsData& category = catalogue->weaponsData[x];
                               if (auto* view = button.GetComponentInChildren<mu_WeaponCatButton>(true)) {
                                   if (view->imgGun) view->imgGun->picture = category.weaponCatBtnSprite;
                                   view->UpdateData(category.name);
                               }
                               ChildObjects::OnClick(
                                   button, this, [this, x] { WeaponCategoryClick(static_cast<int>(x), 0); });
                           });
}

// Bound once for the life of the window: the handlers read the current ids at click time, so the
// same buttons serve whichever weapon is on show.
void WeaponStore::BindActionButtons() {
    if (!mu_loadout) return;
    if (Button* b = ChildObjects::ButtonOf(mu_loadout->btnEquipe.Get()))
        b->AddListener(this, [this] { EquipeClick(); });
    if (Button* b = ChildObjects::ButtonOf(mu_loadout->btnBuy.Get()))
        b->AddListener(this, [this] { BuyWithCashClick(currentCatId, currentListId); });
    if (Button* b = ChildObjects::ButtonOf(mu_loadout->btnBuyWithGold.Get()))
        b->AddListener(this, [this] { BuyWithGoldClick(currentCatId, currentListId); });
    if (mu_loadout->btnCustomization)
        mu_loadout->btnCustomization->AddListener(this, [this] { OpenCustomizationPanel(true); });
}

void WeaponStore::WeaponCategoryClick(int catId, int listId) {
    WeaponsAsset* catalogue = Catalogue();
    WeaponsData* category = catalogue ? catalogue->Category(catId) : nullptr;
    // Nothing to preview in an empty category: the click is ignored.
    if (!category || category->weaponsList.empty() || !mu_loadout) return;
    // The old row goes first, so the parent does not end up holding the buttons of two categories.
    ChildObjects::DestroyAll(mu_loadout->weaponListParent.Get());
    mu_loadout->CanvasHandler(false);
    mu_loadout->SetScreen(Screens::WeaponSelection);
    // listId is captured by reference so that the equipped weapon can replace the requested one:
    // asked for weapon 0 while weapon 2 is equipped, the preview opens on 2. That reference is
    // good only during this call, so the click handlers copy catId and j instead. The saved
    // current weapon is rewritten only when this category holds the equipped one; browsing
    // elsewhere leaves it alone.
    weaponListGameObj = ChildObjects::SpawnRow(
        mu_loadout->btnTemplateWeaponList, mu_loadout->weaponListParent.Get(), category->weaponsList.size(),
        [this, category, catId, &listId](size_t j, GameObject& button) {
            const WeaponsList& weapon = category->weaponsList[j];
            if (auto* view = button.GetComponentInChildren<mu_WeaponListButton>(true))
                view->UpdateData(weapon.name, weapon.unlock, weapon.selected, weapon.buy);
            if (weapon.selected) {
                GlobalValue::SetCurrentWeaponCat(catId);
                GlobalValue::SetCurrentWeaponList(static_cast<int32_t>(j));
                listId = static_cast<int>(j);
            }
            ChildObjects::OnClick(button, this,
                                  [this, catId, j] { WeaponListClick(catId, static_cast<int>(j)); });
        });
    // Runs after the row exists, since it marks the chosen button's border in weaponListGameObj.
    WeaponListClick(catId, listId);
}

void WeaponStore::WeaponListClick(int catIndex, int listIndex) {
    WeaponsAsset* catalogue = Catalogue();
    WeaponsList* weapon = catalogue ? catalogue->Weapon(catIndex, listIndex) : nullptr;
    // An unknown weapon is ignored before any state changes, so the one on show stays current.
    if (!weapon || !mu_loadout) return;
    currentCatId = catIndex;
    currentListId = listIndex;
    SetText(mu_loadout->txtWeaponNameInWeaponScreen, weapon->name);
    // Drops the previous model before a new one is spawned. A weapon without a model therefore
    // leaves weaponModelObj null, and the customize button is hidden below.
    CloseWindow();
    // Clears the border on the whole row, so only the button marked further down keeps one.
    for (const Ref<GameObject>& b : weaponListGameObj)
        if (auto* view = b ? b->GetComponentInChildren<mu_WeaponListButton>(true) : nullptr)
            ChildObjects::Show(view->imgBorder.Get(), false);
    GameObject* location = mu_loadout->weaponLocation.Get();
    if (weapon->weaponModel)
        weaponModelObj = GameObject::Spawn(*weapon->weaponModel, location ? &location->transform() : nullptr);
    if (soundManager) soundManager->PlayDefaultSound(soundManager->defaultSounds.panelActiveSound);
    mu_WeaponCustomization* custom =
        weaponModelObj ? weaponModelObj->GetComponentInChildren<mu_WeaponCustomization>(true) : nullptr;
    if (custom) custom->ActivateCustomData();
    // The customize button is offered only for a weapon that has something to customize.
    if (mu_loadout->btnCustomization) ChildObjects::Show(mu_loadout->btnCustomization->gameObject(), custom);
    GetSpecifications(catIndex, listIndex);
    if (mu_WeaponListButton* view = ListButton(listIndex)) ChildObjects::Show(view->imgBorder.Get(), true);
    // An owned weapon shows either the equip button or the equipped mark, and no prices to pay.
    if (weapon->Owned()) {
        BuyButtonHandler(false);
        EquipeButtonHandler(!weapon->selected);
    } else {
        // Both are hidden directly because EquipeButtonHandler would show one of the two.
        ChildObjects::Show(mu_loadout->btnEquipe.Get(), false);
        ChildObjects::Show(mu_loadout->btnEquiped.Get(), false);
        BuyButtonHandler(true);
    }
}

// The fields named "Slider" take text here, like the price labels; the figures go through
// WeaponStatText, the whole-number prices do not.
void WeaponStore::GetSpecifications(int c_id, int l_id) {
    WeaponsAsset* catalogue = Catalogue();
    const WeaponsList* w = catalogue ? catalogue->Weapon(c_id, l_id) : nullptr;
    if (!w || !mu_loadout) return;
    SetText(mu_loadout->txtWeaponPrice, std::to_string(w->Price));
    SetText(mu_loadout->txtWeaponPriceCash, std::to_string(w->CashPrice));
    SetText(mu_loadout->DamageSlider, WeaponStatText::Of(w->Damage));
    SetText(mu_loadout->FireRateSlider, WeaponStatText::Of(w->FireRate));
    SetText(mu_loadout->ReloadTimeSlider, WeaponStatText::Of(w->ReloadTime));
    SetText(mu_loadout->RangeSlider, WeaponStatText::Of(w->Range));
    SetText(mu_loadout->AccuracySlider, WeaponStatText::Of(w->Accuracy));
    SetText(mu_loadout->WeightSlider, WeaponStatText::Of(w->Weight));
    SetText(mu_loadout->ClipSideSlider, WeaponStatText::Of(w->clipSize));
}

// The counter's type picks the currency, so even a null counter still tells coins from diamonds.
// The weapon is looked up before the charge, so an unknown id costs nothing, and a refused charge
// leaves ownership as it was.
template <class Counter>
void WeaponStore::BuyWith(Counter* counter, int catId, int listId) {
    WeaponsAsset* catalogue = Catalogue();
    WeaponsList* weapon = catalogue ? catalogue->Weapon(catId, listId) : nullptr;
    if (!weapon || !StoreWallet::Pay(counter, weapon->Price)) return;
    Bought(catId, listId);
}

void WeaponStore::BuyWithCashClick(int catId, int listId) { BuyWith(CoinMngr.Get(), catId, listId); }

void WeaponStore::BuyWithGoldClick(int catId, int listId) { BuyWith(DiamondMngr.Get(), catId, listId); }

// Expects ids that name a real weapon, which BuyWith has just checked; the lookups here are not
// tested again.
void WeaponStore::Bought(int catId, int listId) {
    // Set before the list button is redrawn from it. Buying does not equip: the player is offered
    // the equip button next.
    Catalogue()->Weapon(catId, listId)->buy = true;
    EquipeButtonHandler(true);
    RefreshListButton(catId, listId);
    Catalogue()->SaveGame();
}

void WeaponStore::EquipeClick() {
    WeaponsAsset* catalogue = Catalogue();
    // This check also covers the direct indexing of weaponsData further down.
    if (!catalogue || !catalogue->Weapon(currentCatId, currentListId)) return;
    EquipeButtonHandler(false);
    // Flags are cleared across all categories, since the weapon equipped until now may be in
    // another one. Moving from category 0, weapon 2 to category 1, weapon 0 leaves only the latter
    // marked.
    for (WeaponsData& category : catalogue->weaponsData) {
        category.selected = false;
        for (WeaponsList& weapon : category.weaponsList) weapon.selected = false;
    }
    // Redrawn while no weapon is selected, so the button of the former weapon loses its mark; the
    // new one is redrawn once its flag is set.
    for (size_t j = 0; j < weaponListGameObj.size(); ++j)
        RefreshListButton(currentCatId, static_cast<int>(j));
    catalogue->weaponsData[currentCatId].selected = true;
    catalogue->Weapon(currentCatId, currentListId)->selected = true;
    RefreshListButton(currentCatId, currentListId);
    // The saved ids must match the selected flags, as the mission takes its rifle from these ids.
    GlobalValue::SetCurrentWeaponCat(currentCatId);
    GlobalValue::SetCurrentWeaponList(currentListId);
    catalogue->SaveGame();
}

void WeaponStore::BuyButtonHandler(bool val) {
    if (!mu_loadout) return;
    ChildObjects::Show(mu_loadout->btnBuy.Get(), val);
    ChildObjects::Show(mu_loadout->btnBuyWithGold.Get(), val);
}

// True offers equipping, false shows the weapon as equipped, so one of the two is visible. Both
// ways hide the buy buttons, which makes this fit only for owned weapons.
void WeaponStore::EquipeButtonHandler(bool val) {
    if (!mu_loadout) return;
    ChildObjects::Show(mu_loadout->btnEquipe.Get(), val);
    ChildObjects::Show(mu_loadout->btnEquiped.Get(), !val);
    BuyButtonHandler(false);
}

// The panel opens over the weapon list and closes back onto it. Closing leaves the
// sub-windows alone: showing the category panel then would put it over the weapon list,
// its title across the weapon's name.
void WeaponStore::OpenCustomizationPanel(bool val) {
    if (!mu_loadout) return;
    ChildObjects::Show(mu_loadout->winCustomization.Get(), val);
    if (!val) return;
    mu_loadout->CanvasHandler(false);
    mu_loadout->SetScreen(Screens::WeaponSelection);
    if (!weaponModelObj) return;
    // The ids belong to the model on show, because WeaponListClick sets both together; they tell
    // the component which catalogue entry it is working on.
    if (auto* custom = weaponModelObj->GetComponentInChildren<mu_WeaponCustomization>(true)) {
        custom->StartCustomization();
        custom->weaponCatId = currentCatId;
        custom->weaponListId = currentListId;
    }
}

// True only when the panel was open on entry, so a caller can tell whether there was anything to
// close.
bool WeaponStore::CloseCustomization() {
    GameObject* panel = mu_loadout ? mu_loadout->winCustomization.Get() : nullptr;
    if (!panel || !panel->activeSelf()) return false;
    mu_WeaponCustomization* custom =
        weaponModelObj ? weaponModelObj->GetComponentInChildren<mu_WeaponCustomization>(true) : nullptr;
    // The model's own component does the closing when there is one; otherwise the panel is just
    // hidden.
    if (custom)
        custom->CloseCustomization();
    else
        OpenCustomizationPanel(false);
    return true;
}

void WeaponStore::CloseWindow() {
    if (weaponModelObj) GameObject::Destroy(weaponModelObj.Get());
    // Cleared at once, so later tests see no model whenever the object itself goes.
    weaponModelObj = nullptr;
}

void WeaponStore::NextClick() {
    if (soundManager) soundManager->PlayDefaultSound(soundManager->defaultSounds.buttonClickSound);
    // Spawned before this window is torn down, because the reference to the next window is held by
    // this component.
    if (winCharacterSelection) GameObject::Spawn(*winCharacterSelection);
    if (mu_loadout)
        mu_loadout->Dispose();
    else
        GameObject::Destroy(gameObject());
}

mu_WeaponListButton* WeaponStore::ListButton(int listId) const {
    // Before a category has been opened the row is empty, so any index gives null.
    if (listId < 0 || listId >= static_cast<int>(weaponListGameObj.size())) return nullptr;
    const Ref<GameObject>& b = weaponListGameObj[listId];
    return b ? b->GetComponentInChildren<mu_WeaponListButton>(true) : nullptr;
}

// listId picks the button in the row on screen while catId picks the data, so catId must be the
// category that row was built from. Nothing happens when either is missing.
void WeaponStore::RefreshListButton(int catId, int listId) {
    const WeaponsList* w = Catalogue() ? Catalogue()->Weapon(catId, listId) : nullptr;
    mu_WeaponListButton* view = ListButton(listId);
    if (w && view) view->UpdateData(w->name, w->unlock, w->selected, w->buy);
}
