#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "frontend/ScreenManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "weapons/WeaponsAsset.h"

// The adventure window (template "WinAdventure"), between the main menu and the mission
// selection: the equipped weapon's model and statistics, with buttons on to the mission
// selection, to the weapon store, and to rate the game.
//
// Object paths in the spawned window, for scripts:
//   WinAdventure/btnNext         on to the mission selection
//   WinAdventure/btnWeaponStore  the weapon store
//   WinAdventure/btnRateUs       rate the game
//   WinAdventure/Stats/<Damage|FireRate|ReloadTime|Range|Accuracy|Weight|ClipSize>/Value
class AdventureManager : public Singleton<AdventureManager> {
public:
    Asset<WeaponsAsset> weaponsAsset;
    Ref<GameObject> weaponPos;       // where the weapon model is shown
    Ref<GameObject> weaponModelObj;  // the spawned model
    // One label per statistic; any may be left unset.
    Ref<Text> DamageSlider, FireRateSlider, ReloadTimeSlider, RangeSlider, AccuracySlider, WeightSlider,
        ClipSideSlider;
    Ref<ScreenManager> screenManager;  // found when created

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    static const HandlerTable& Handlers();

    // Shows the statistics of weapon l_id of category c_id (nothing for a weapon the
    // catalogue does not hold).
    void GetSpecifications(int32_t c_id, int32_t l_id);
    void OnNextClick();
    void OnWeaponStoreClick();
    void OnRateUs();
    void Dispose();

protected:
    void OnSingletonCreate() override;
};
