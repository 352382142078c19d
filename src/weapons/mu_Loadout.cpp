/*
 * Runs the view side of the weapon store: which of two panels is visible, which screen the screen
 * manager records and what a back step does. Creation registers one back step for each of the two
 * screens; the start then shows the categories and records the matching screen. CanvasHandler and
 * SetScreen are independent, so moving between panels takes both calls to keep the visible panel
 * and the recorded screen in agreement.
 */
#include "weapons/mu_Loadout.h"

#include "frontend/UIManager.h"
#include "platform/engine/CommonHandlers.h"
#include "platform/engine/ComponentRegistry.h"
#include "weapons/ChildObjects.h"
#include "weapons/WeaponStore.h"

SNIPER_COMPONENT(mu_Loadout)

void mu_Loadout::Fields(FieldVisitor& v) {
    // The base class visits its own fields first; without this call they would be left out.
    Singleton<mu_Loadout>::Fields(v);
    v.Field("winWeaponsCategory", winWeaponsCategory);
    v.Field("winWeaponList", winWeaponList);
    v.Field("BGCanvas", BGCanvas);
    v.Field("btnTemplate", btnTemplate);
    v.Field("btnTemplateWeaponList", btnTemplateWeaponList);
    v.Field("btnEquipe", btnEquipe);
    v.Field("btnEquiped", btnEquiped);
    v.Field("btnBuy", btnBuy);
    v.Field("btnBuyWithGold", btnBuyWithGold);
    v.Field("weaponCatParent", weaponCatParent);
    v.Field("weaponListParent", weaponListParent);
    v.Field("txtWeaponPrice", txtWeaponPrice);
    v.Field("txtWeaponPriceCash", txtWeaponPriceCash);
    v.Field("btnCustomization", btnCustomization);
    v.Field("txtWeaponNameInWeaponScreen", txtWeaponNameInWeaponScreen);
    v.Field("DamageSlider", DamageSlider);
    v.Field("FireRateSlider", FireRateSlider);
    v.Field("ReloadTimeSlider", ReloadTimeSlider);
    v.Field("RangeSlider", RangeSlider);
    v.Field("AccuracySlider", AccuracySlider);
    v.Field("WeightSlider", WeightSlider);
    v.Field("ClipSideSlider", ClipSideSlider);
    v.Field("weaponLocation", weaponLocation);
    v.Field("winCustomization", winCustomization);
    v.Field("customizationHeaderBtnTemplate", customizationHeaderBtnTemplate);
    v.Field("customizationHeaderParent", customizationHeaderParent);
    v.Field("customizationDetailBtnTemplate", customizationDetailBtnTemplate);
    v.Field("customizationDetailParent", customizationDetailParent);
    v.Field("btnCloseCustomization", btnCloseCustomization);
    v.Field("btnEquipCustomization", btnEquipCustomization);
    v.Field("btnUnEquipCustomization", btnUnEquipCustomization);
    v.Field("btnBuyCustomization", btnBuyCustomization);
    v.Field("Cam", Cam);
    v.Field("CamTargetTime", CamTargetTime);
    v.Field("CameraLerpForWeapon", CameraLerpForWeapon);
    v.Field("isDragWeapon", isDragWeapon);
    v.Field("speed", speed);
    v.Field("dragSpeed", dragSpeed);
    v.Field("weaponsSpecifications", weaponsSpecifications);
}

void mu_Loadout::OnSingletonCreate() {
    screenManager = ScreenManager::Instance();
    // The lambdas capture this, so they must not run after the component is gone.
    screenManager->SetBackStep(Screens::WeaponCategory, this, [this] { BackToMenu(); });
    screenManager->SetBackStep(Screens::WeaponSelection, this, [this] { BackToCategories(); });
}

void mu_Loadout::OnStart() {
    soundManager = FindObjectOfType<SoundManager>();
    // Without a sound manager the window still opens, only no music is started from here.
    if (soundManager) soundManager->StartMusic(soundManager->defaultSounds.bgCharacterSelectionMusic, true);
    CanvasHandler(true);
    SetScreen(Screens::WeaponCategory);
}

const HandlerTable& mu_Loadout::Handlers() {
    // Built on the first call and reused. The text handler takes only the exact word "false" as
    // false, so "true", "0" and an empty text all show the categories.
    static const HandlerTable table(
        {CommonHandlers::Dispose<mu_Loadout>()},
        {
            HandlerTable::With<mu_Loadout>(
                "CanvasHandler", HandlerArg::Text,
                [](mu_Loadout& c, const HandlerValue& v) { c.CanvasHandler(*v.text != "false"); }),
            {"WeaponWindowClose", &mu_Loadout::WeaponWindowClose},
        });
    return table;
}

// The panels are opposites: true shows the categories and hides the weapon list, false does the
// reverse. Each reference is tested on its own, so one left unset does not stop the other from
// switching.
void mu_Loadout::CanvasHandler(bool val) {
    if (winWeaponsCategory) winWeaponsCategory->SetActive(val);
    if (winWeaponList) winWeaponList->SetActive(!val);
}

void mu_Loadout::SetScreen(Screens screen) {
    // Fetched on demand, so the call also works when OnSingletonCreate has not yet set the
    // pointer.
    if (!screenManager) screenManager = ScreenManager::Instance();
    screenManager->screens = screen;
}

// Clears out both button parents but leaves the window itself standing; Dispose is the call that
// destroys it.
void mu_Loadout::WeaponWindowClose() {
    ChildObjects::DestroyAll(weaponCatParent.Get());
    ChildObjects::DestroyAll(weaponListParent.Get());
}

// The store closes before the menu is spawned, as every window hands over.
void mu_Loadout::BackToMenu() {
    Dispose();
    UIManager::Instance()->InitMenu();
}

// An open customization panel closes first and the weapon list stays, so no panel is
// left over the categories with a live BUY for a weapon no longer shown; the next back
// goes on to the categories.
void mu_Loadout::BackToCategories() {
    // The store is looked up on this same object; when there is none, the step goes straight to
    // the categories.
    WeaponStore* store = gameObject()->GetComponent<WeaponStore>();
    if (store && store->CloseCustomization()) return;
    CanvasHandler(true);
    SetScreen(Screens::WeaponCategory);
}

// Destroys the whole object and not just this component, so the WeaponStore beside it goes too.
void mu_Loadout::Dispose() { GameObject::Destroy(gameObject()); }
