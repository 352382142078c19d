#pragma once
#include "audio/SoundManager.h"
#include "core/Singleton.h"
#include "frontend/ScreenManager.h"
#include "frontend/Screens.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The weapon store window's view: every widget of the window, the switch between the
// category sub-window and the weapon-list sub-window, and the store camera's move state
// (driven by mu_WeaponCustomization). The store logic is WeaponStore, on the same object.
// Handlers: CanvasHandler("true"/"false"), WeaponWindowClose, Dispose.
class mu_Loadout : public Singleton<mu_Loadout> {
public:
    Ref<GameObject> winWeaponsCategory, winWeaponList, BGCanvas;
    Ref<GameObject> btnTemplate, btnTemplateWeaponList;  // templates
    Ref<GameObject> btnEquipe, btnEquiped, btnBuy, btnBuyWithGold;
    Ref<GameObject> weaponCatParent, weaponListParent;
    Ref<Text> txtWeaponPrice, txtWeaponPriceCash;
    Ref<Button> btnCustomization;
    Ref<Text> txtWeaponNameInWeaponScreen;
    Ref<Text> DamageSlider, FireRateSlider, ReloadTimeSlider, RangeSlider, AccuracySlider, WeightSlider,
        ClipSideSlider;
    Ref<GameObject> weaponLocation;  // the preview model is spawned under it

    // The customization panel.
    Ref<GameObject> winCustomization;
    Ref<GameObject> customizationHeaderBtnTemplate, customizationDetailBtnTemplate;  // templates
    Ref<GameObject> customizationHeaderParent, customizationDetailParent;
    Ref<GameObject> btnCloseCustomization, btnEquipCustomization, btnUnEquipCustomization,
        btnBuyCustomization;

    // The store camera: its rest pose is the world origin with no rotation.
    Ref<Camera> Cam;
    float CamTargetTime = 0;  // game time the current camera move started
    bool CameraLerpForWeapon = false;
    bool isDragWeapon = false;
    float speed = 0.5f;  // a move takes 0.6 / speed seconds
    float dragSpeed = 5;
    Ref<GameObject> weaponsSpecifications;

    Ref<ScreenManager> screenManager;  // found when created
    Ref<SoundManager> soundManager;    // found before the first frame

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    static const HandlerTable& Handlers();

    // true: the category sub-window; false: the weapon list (always exactly one shown).
    void CanvasHandler(bool val);
    void SetScreen(Screens screen);
    // Destroys every spawned category and weapon button.
    void WeaponWindowClose();
    void Dispose();

protected:
    // Registers the window's back steps: from the categories to the main menu, from a
    // weapon list to the categories.
    void OnSingletonCreate() override;

private:
    void BackToMenu();
    void BackToCategories();
};
