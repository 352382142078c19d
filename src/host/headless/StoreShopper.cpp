/*
 * Works out which store buttons a thrifty player would press, without pressing them. PlanStore
 * picks a rifle through NextRifle, then lets PlanSight spend what is left on a sight; WouldBuy
 * runs the same plan and looks for a purchase in it. PlanCharacters chooses a character while
 * holding back the price of the next rifle. Ownership, selections and equipment are read from
 * Preferences and GlobalValue as they stand now, so a plan fits the state it was made in.
 */
#include "host/headless/StoreShopper.h"

#include <algorithm>

#include "core/GlobalValue.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/Preferences.h"
#include "weapons/CharacterSelectionHandler.h"
#include "weapons/Characters.h"
#include "weapons/WeaponsAsset.h"
#include "weapons/mu_WeaponCustomization.h"

namespace {

constexpr float kRifleReach = 150;  // metres: a rifle for the missions reaches the engagement ring
const std::string kPanel = "WinCustomization/";

// Character 0 counts as owned without a saved key; the others need a saved 1.
bool CharacterOwned(int index) {
    return index == 0 || Preferences::Store().GetInt(CharacterSelectionHandler::UnlockKey(index)) == 1;
}

int Saved(const std::string& key) { return Preferences::Store().GetInt(key); }

}  // namespace

StoreShopper::Pick StoreShopper::NextRifle(WeaponsAsset& catalogue) {
    const WeaponsList* held =
        catalogue.Weapon(GlobalValue::CurrentWeaponCat(), GlobalValue::CurrentWeaponList());
    // With no weapon in hand the bar is 0, so a weapon with enough range and any damage above 0
    // qualifies.
    const float heldDamage = held ? held->Damage : 0;
    Pick best;
    for (size_t c = 0; c < catalogue.weaponsData.size(); ++c) {
        const std::vector<WeaponsList>& list = catalogue.weaponsData[c].weaponsList;
        for (size_t l = 0; l < list.size(); ++l) {
            const WeaponsList& w = list[l];
            if (w.Range < kRifleReach || w.Damage <= heldDamage) continue;
            // Price decides first, and damage only breaks a tie. Against 40 damage in hand, a
            // rifle of 60 at 500 coins beats one of 90 at 800, but loses to one of 70 also at 500.
            // Coins and ownership play no part here; the callers weigh them.
            if (!best.weapon || w.Price < best.weapon->Price ||
                (w.Price == best.weapon->Price && w.Damage > best.weapon->Damage))
                best = {static_cast<int>(c), static_cast<int>(l), &w};
        }
    }
    return best;
}

// Adds the two presses that bring up a weapon, category first, and returns the path prefix for its
// action buttons. PlanSight calls it for the presses alone.
std::string StoreShopper::WeaponButtons(int cat, int list, std::vector<Step>& plan) {
    plan.push_back({"WinWeaponsCategory/Categories/WeaponCatButton" + std::to_string(cat), ""});
    plan.push_back({"WinWeaponList/WeaponList/WeaponListButton" + std::to_string(list), ""});
    return "WinWeaponList/Actions/";
}

std::vector<StoreShopper::Step> StoreShopper::PlanStore(WeaponsAsset& catalogue, int coins) {
    std::vector<Step> plan;
    Pick held{GlobalValue::CurrentWeaponCat(), GlobalValue::CurrentWeaponList(), nullptr};
    held.weapon = catalogue.Weapon(held.cat, held.list);
    bool previewed = false;
    const Pick next = NextRifle(catalogue);
    // An owned rifle is equipped without a purchase. One that is neither owned nor affordable
    // leaves the current weapon in `held`, so the sight is planned for that.
    if (next.weapon && (next.weapon->Owned() || next.weapon->Price <= coins)) {
        const std::string actions = WeaponButtons(next.cat, next.list, plan);
        if (!next.weapon->Owned()) {
            plan.push_back({actions + "btnBuy", next.weapon->name});
            // The local count drops so the sight is judged on what remains: 1000 coins and a 700
            // rifle leave 300.
            coins -= next.weapon->Price;
        }
        plan.push_back({actions + "btnEquipe", ""});
        held = next;
        // The rifle is already on show, so PlanSight need not press its category and list buttons
        // again.
        previewed = true;
    }
    if (held.weapon) PlanSight(held, coins, previewed, plan);
    plan.push_back({"btnNext", ""});
    return plan;
}

bool StoreShopper::WouldBuy(WeaponsAsset& catalogue, int coins) {
    const std::vector<Step> plan = PlanStore(catalogue, coins);
    // A non-empty `purchase` marks a buying step; equipping and navigation leave it empty.
    return std::any_of(plan.begin(), plan.end(), [](const Step& s) { return !s.purchase.empty(); });
}

// The cheapest sight that zooms further than the one in use, bought when the coins reach it.
void StoreShopper::PlanSight(const Pick& held, int coins, bool previewed, std::vector<Step>& plan) {
    const GameObject* model = held.weapon->weaponModel.Get();
    const auto* custom = model ? model->GetComponentInChildren<mu_WeaponCustomization>(true) : nullptr;
    // A weapon without a model or customization data gets no sight steps, and the rest of the
    // store plan goes on.
    if (!custom) return;
    for (size_t k = 0; k < custom->weaponCustomization.size(); ++k) {
        const Customizations& category = custom->weaponCustomization[k];
        if (category.customizableType != CustomizableType::Sight) continue;
        const auto& options = category.weaponCustomizationDetail;
        // Bought and selected are saved under separate keys, both built from the weapon's
        // position, the category and the option.
        const auto key = [&](bool bought, size_t o) {
            const int c = static_cast<int>(k), i = static_cast<int>(o);
            return bought
                       ? mu_WeaponCustomization::BuyKey(held.cat, held.list, category.customizableType, c, i)
                       : mu_WeaponCustomization::SelectedKey(held.cat, held.list, category.customizableType,
                                                             c, i);
        };
        // Starts from the weapon's own zoom; a selected option replaces it if its zoom is above 0.
        float zoom = held.weapon->Zoom;
        for (size_t o = 0; o < options.size(); ++o)
            if (Saved(key(false, o)) == 1 && options[o].zoom > 0) zoom = options[o].zoom;
        int best = -1;
        for (size_t o = 0; o < options.size(); ++o) {
            const bool owned = Saved(key(true, o)) == 1;
            if (options[o].zoom <= zoom || (!owned && options[o].price > coins)) continue;
            // Cheapest wins, and the first on a tie. With zoom 4 and 300 coins, among 6 at 250, 8
            // at 200 and 12 at 900 the choice is 8. An owned option is compared by its list price
            // too, though it costs nothing now.
            if (best < 0 || options[o].price < options[best].price) best = static_cast<int>(o);
        }
        if (best < 0) continue;
        if (!previewed) WeaponButtons(held.cat, held.list, plan);
        previewed = true;
        plan.push_back({"WinWeaponList/Actions/btnCustomization", ""});
        plan.push_back({kPanel + "Headers/CustomizationHeaderButton" + std::to_string(k), ""});
        plan.push_back({kPanel + "Options/CustomizationButton" + std::to_string(best), ""});
        // An owned sight skips the purchase and goes straight to equipping.
        if (Saved(key(true, best)) != 1) {
            plan.push_back({kPanel + "btnBuyCustomization", held.weapon->name + " " + options[best].name});
            coins -= options[best].price;
        }
        plan.push_back({kPanel + "btnEquipCustomization", ""});
        plan.push_back({kPanel + "btnCloseCustomization", ""});
    }
}

// The hardest-hitting character owned, or one more the coins buy while still leaving the
// next rifle's price.
std::vector<StoreShopper::Step> StoreShopper::PlanCharacters(const std::vector<Characters>& list,
                                                             WeaponsAsset* catalogue, int coins) {
    const Pick next = catalogue ? NextRifle(*catalogue) : Pick{};
    // With 900 coins and an unowned rifle at 600, characters up to 300 are in reach. With 500
    // coins the difference is negative, which leaves the owned ones. No catalogue, or an owned
    // next rifle, means no reserve.
    const int reserve = next.weapon && !next.weapon->Owned() ? next.weapon->Price : 0;
    const int count = static_cast<int>(list.size());
    // SelectedWeapon is used as a character index here. Starting from it with a strict comparison
    // keeps the current character when another only equals its damage.
    int best = std::clamp(GlobalValue::SelectedWeapon(), 0, count - 1);
    for (int i = 0; i < count; ++i) {
        const bool reachable = CharacterOwned(i) || list[i].price <= coins - reserve;
        if (reachable && list[i].damage > list[best].damage) best = i;
    }
    std::vector<Step> plan{{"Characters/CharacterButton" + std::to_string(best), ""}};
    // An unowned character priced 0 gets no buy step, just the select.
    if (!CharacterOwned(best) && list[best].price > 0)
        plan.push_back({"Panel/btnBuy", "character " + list[best].name});
    plan.push_back({"Panel/btnSelect", ""});
    return plan;
}
