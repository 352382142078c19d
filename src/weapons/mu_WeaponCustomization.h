#pragma once
#include <string>
#include <vector>

#include "platform/anim/SkinnedMeshRenderer.h"
#include "platform/engine/GameObject.h"
#include "weapons/Customizations.h"
#include "weapons/mu_Loadout.h"

// Customization of a previewed weapon (on its preview model): categories of muzzles,
// sights and skins whose options are bought, equipped and unequipped in the store's
// customization panel, and the store camera's glide to each category's viewpoint and
// back to the rest pose (world origin, no rotation) when the panel closes.
//
// Saved per option, as integers (1 = yes):
//   "Buy" + weaponCatId + weaponListId + type name + category + option       bought
//   "Selected" + weaponCatId + weaponListId + type name + category + option  equipped
// e.g. Buy02Sight13. There is no separator, so some weapons share keys (1/12 and 11/2);
// saved installs rely on these keys, so they stay as they are.
//
// Handlers: OnStart (opens the panel), CustomizationCategoryClick / CustomizationListClick /
// Equiped / UnEquiped / BuyClick ("cat,option"), CloseCustomization, ActivateCustomData.
class mu_WeaponCustomization : public Component {
public:
    static inline Ref<mu_WeaponCustomization> Instance;  // the most recently created one

    std::vector<Customizations> weaponCustomization;
    std::vector<Ref<SkinnedMeshRenderer>> modelRenderers;  // skins replace their main texture
    int currentCatId = 0;                                  // the option shown in the panel
    int currentListId = 0;
    std::vector<Ref<GameObject>> customizationGameObj;      // header buttons
    std::vector<Ref<GameObject>> customizationListGameObj;  // option buttons of the open category
    Ref<mu_Loadout> mu_loadout;                             // found when created
    Vec3 StartPos{0, 0, 0};
    Quat StartRot{1, 0, 0, 0};
    Vec3 TargetPos{0, 0, 0};
    int textureId_ = 0;
    // The weapon's place in the catalogue; authored on each model so the keys are right
    // before the store sets them.
    int32_t weaponCatId = 0;
    int32_t weaponListId = 0;

    static std::string BuyKey(int weaponCat, int weaponList, CustomizableType type, int category, int option);
    static std::string SelectedKey(int weaponCat, int weaponList, CustomizableType type, int category,
                                   int option);

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    static const HandlerTable& Handlers();

    // Puts the saved choices on a freshly spawned preview (and into the options' selected).
    void ActivateCustomData();
    // The panel opens: header buttons, the current category, the panel buttons bound.
    void StartCustomization();
    void CustomizationCategoryClick(int catId, int listId);
    void CustomizationListClick(int catIndex, int listIndex);
    // Charges the price once: coins when they reach it, else diamonds when they do;
    // nothing changes when neither does or the option is already owned.
    void BuyClick(int catId, int listId);
    void Equiped(int catId, int listId);
    void UnEquiped(int catId, int listId);
    void CloseCustomization();
    void EquipeButtonHandler(bool val);
    void SetWeaponData(int weaponCatId_, int weaponListId_);

private:
    std::string BuyKey(int category, int option) const;
    std::string SelectedKey(int category, int option) const;
    WeaponCustomizationDetail* Option(int catId, int listId);
    void SetTexture(const WeaponCustomizationDetail& option);
    void RefreshButton(int catId, int listId);
    GameObject* OptionButton(int listId) const;
    void RemoveCameraTarget();
    // The rifle's own sight and muzzle show where nothing is fitted, the rounds leave from
    // the muzzle shown.
    void PartsChanged() const;
    void BindPanelButton(const Ref<GameObject>& button, std::function<void()> fn);
};
