/*
 * Fills a window with the currently selected weapon and leads on to other screens. On creation it
 * registers itself with the screen manager and sets the back step; on start it looks up the saved
 * category and weapon numbers, spawns the model and writes the statistics. The button handlers
 * then open another window through UIManager and destroy this one, or open the rating page.
 */
#include "campaign/AdventureManager.h"

#include "core/GlobalValue.h"
#include "frontend/UIManager.h"
#include "platform/engine/CommonHandlers.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/services/Services.h"
#include "platform/services/StoreLinks.h"
#include "weapons/WeaponStatText.h"

SNIPER_COMPONENT(AdventureManager)

void AdventureManager::Fields(FieldVisitor& v) {
    Singleton<AdventureManager>::Fields(v);
    v.Field("weaponsAsset", weaponsAsset);
    v.Field("weaponPos", weaponPos);
    v.Field("DamageSlider", DamageSlider);
    v.Field("FireRateSlider", FireRateSlider);
    v.Field("ReloadTimeSlider", ReloadTimeSlider);
    v.Field("RangeSlider", RangeSlider);
    v.Field("AccuracySlider", AccuracySlider);
    v.Field("WeightSlider", WeightSlider);
    v.Field("ClipSideSlider", ClipSideSlider);
}

const HandlerTable& AdventureManager::Handlers() {
    // Dispose comes from the shared handler part, so only this window's own three buttons are
    // listed below.
    static const HandlerTable table({CommonHandlers::Dispose<AdventureManager>()},
                                    {
                                        {"OnNextClick", &AdventureManager::OnNextClick},
                                        {"OnWeaponStoreClick", &AdventureManager::OnWeaponStoreClick},
                                        {"OnRateUs", &AdventureManager::OnRateUs},
                                    });
    return table;
}

void AdventureManager::OnSingletonCreate() {
    screenManager = ScreenManager::Instance();
    screenManager->screens = Screens::Adventure;
    // Back closes the window before the menu comes, as the window's own buttons do.
    screenManager->SetBackStep(Screens::Adventure, this, [this] {
        Dispose();
        UIManager::Instance()->InitMenu();
    });
}

void AdventureManager::OnStart() {
    const int32_t cat = GlobalValue::CurrentWeaponCat();
    const int32_t list = GlobalValue::CurrentWeaponList();
    // A missing catalogue and an unknown weapon both end as null and take the same warning path,
    // which leaves the window usable without a weapon.
    const WeaponsList* weapon = weaponsAsset ? weaponsAsset->Weapon(cat, list) : nullptr;
    if (!weapon) {
        Log::Warning("AdventureManager on '" + gameObject()->name + "': the catalogue has no weapon " +
                     std::to_string(list) + " in category " + std::to_string(cat) + "; no weapon is shown");
        return;
    }
    // A weapon without a model still gets its statistics. Without weaponPos the model is spawned
    // with no parent.
    if (weapon->weaponModel)
        weaponModelObj =
            GameObject::Spawn(*weapon->weaponModel, weaponPos ? &weaponPos->transform() : nullptr);
    GetSpecifications(cat, list);
}

void AdventureManager::GetSpecifications(int32_t c_id, int32_t l_id) {
    const WeaponsList* w = weaponsAsset ? weaponsAsset->Weapon(c_id, l_id) : nullptr;
    // Returns before any label is written, so an unknown weapon leaves the earlier texts standing.
    // A call with another weapon changes the texts only; the model stays the one spawned at start.
    if (!w) return;
    const auto show = [](const Ref<Text>& label, float value) {
        if (label) label->text = WeaponStatText::Of(value);
    };
    show(DamageSlider, w->Damage);
    show(FireRateSlider, w->FireRate);
    show(ReloadTimeSlider, w->ReloadTime);
    show(RangeSlider, w->Range);
    show(AccuracySlider, w->Accuracy);
    show(WeightSlider, w->Weight);
    show(ClipSideSlider, w->clipSize);
}

void AdventureManager::OnNextClick() {
    // The next window is requested before this one is destroyed, the reverse of the back step's
    // order.
    UIManager::Instance()->InitMaps();
    Dispose();
}

void AdventureManager::OnWeaponStoreClick() {
    UIManager::Instance()->InitWeaponStore();
    Dispose();
}

// Leaves the window open, so the player comes back to it from the rating page.
void AdventureManager::OnRateUs() { Services::OpenURL(StoreLinks::RatePage()); }

void AdventureManager::Dispose() { GameObject::Destroy(gameObject()); }
