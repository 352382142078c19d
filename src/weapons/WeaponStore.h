#pragma once
// The weapon store window (template "WinWeaponStore"). Object paths for scripts:
//   WinWeaponStore/btnNext                                        on to the character selection
//   WinWeaponStore/WinWeaponsCategory/Categories/WeaponCatButton<c>   category c (spawned)
//   WinWeaponStore/WinWeaponList/WeaponList/WeaponListButton<w>       weapon w of the open category
//   WinWeaponStore/WinWeaponList/Actions/btnBuy                   buy with coins
//   WinWeaponStore/WinWeaponList/Actions/btnBuyWithGold           buy with diamonds
//   WinWeaponStore/WinWeaponList/Actions/btnEquipe                equip
//   WinWeaponStore/WinWeaponList/Actions/btnEquiped               equipped marker (no click)
//   WinWeaponStore/WinWeaponList/Actions/btnCustomization         open the customization panel
//   WinWeaponStore/WinWeaponList/txtWeaponName                    previewed weapon's name
//   WinWeaponStore/WinWeaponList/Stats/PriceRow/txtPrice          its price
//   WinWeaponStore/WinCustomization/Headers/CustomizationHeaderButton<k>   category k
//   WinWeaponStore/WinCustomization/Options/CustomizationButton<o>         option o
//   WinWeaponStore/WinCustomization/btnBuyCustomization, btnEquipCustomization,
//                                   btnUnEquipCustomization, btnCloseCustomization
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "core/CoinManager.h"
#include "core/DiamondManager.h"
#include "platform/engine/GameObject.h"
#include "weapons/WeaponsAsset.h"
#include "weapons/mu_Loadout.h"

class mu_WeaponListButton;

// The weapon store's logic: categories, the weapon list with its 3D preview, statistics,
// purchases with coins or diamonds, equipping and the customization panel switch.
// Handlers: WeaponCategoryClick / WeaponListClick ("cat,list"), BuyWithCashClick,
// BuyWithGoldClick, EquipeClick, OpenCustomizationPanel ("true"/"false"), CloseWindow,
// NextClick.
class WeaponStore : public Component {
public:
    static inline Ref<WeaponStore> Instance;  // the most recently created store

    Asset<WeaponsAsset> weaponsAsset;
    // Where the store leads on: the character selection window (template).
    Ref<GameObject> winCharacterSelection;

    Ref<CoinManager> CoinMngr;        // found before the first frame
    Ref<DiamondManager> DiamondMngr;  // found before the first frame
    Ref<SoundManager> soundManager;   // found when created
    Ref<mu_Loadout> mu_loadout;       // the view on the same object
    int currentCatId = 0;             // the previewed weapon
    int currentListId = 0;
    std::vector<Ref<GameObject>> weaponListGameObj;  // the open category's buttons
    Ref<GameObject> weaponModelObj;                  // the preview model, or none
    std::string SavedWeaponDataJson;                 // "SaveWeaponsData" as read when created

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;
    static const HandlerTable& Handlers();

    // Reads SavedWeaponDataJson into the catalogue's flags and the current indices. An
    // unreadable text changes nothing: it is kept aside in a file, with a warning.
    // Entries beyond the catalogue are ignored.
    void ParseAllWeapons();

    // Opens a category (a category without weapons: nothing happens).
    void WeaponCategoryClick(int catId, int listId);
    void WeaponListClick(int catIndex, int listIndex);
    void GetSpecifications(int c_id, int l_id);
    void BuyWithCashClick(int catId, int listId);
    void BuyWithGoldClick(int catId, int listId);
    void EquipeClick();
    void BuyButtonHandler(bool val);
    // true: equip button shown; false: the equipped marker. Both hide the buy buttons.
    void EquipeButtonHandler(bool val);
    // Opens or closes the customization panel, always over the weapon list.
    void OpenCustomizationPanel(bool val);
    // Closes an open customization panel as its close button does (the equipped
    // attachments and skin back on the preview, the camera back to rest); false when it
    // was not open.
    bool CloseCustomization();
    // Destroys the preview model.
    void CloseWindow();
    // Spawns the character selection and closes the store.
    void NextClick();

private:
    WeaponsAsset* Catalogue() const { return weaponsAsset.data.get(); }
    void SpawnCategoryButtons();
    void BindActionButtons();
    mu_WeaponListButton* ListButton(int listId) const;
    void RefreshListButton(int catId, int listId);
    // Buys the weapon when the counter's currency covers its price; nothing otherwise.
    template <class Counter>
    void BuyWith(Counter* counter, int catId, int listId);
    // After a purchase: equip offered, lock icon gone, flags saved.
    void Bought(int catId, int listId);
};
