#pragma once
#include <string>
#include <vector>

class WeaponsAsset;
struct Characters;
struct WeaponsList;

// How the autoplay bot shops, as a thrifty player does: the next better rifle (the
// cheapest one that hits harder than the rifle in hand and reaches the engagement ring)
// once the coins reach it, then the next better sight for the rifle it will carry; a
// character only with coins to spare beyond the next rifle's price. It plans the buttons
// to press; FrontEndPilot presses them.
class StoreShopper {
public:
    struct Step {
        std::string button;    // path under the window
        std::string purchase;  // what pressing it buys ("" for any other button)
    };

    // The weapon store's buttons, ending with its Next.
    static std::vector<Step> PlanStore(WeaponsAsset& catalogue, int coins);
    // Whether PlanStore would buy anything.
    static bool WouldBuy(WeaponsAsset& catalogue, int coins);
    // The character selection's buttons, ending with its Select.
    static std::vector<Step> PlanCharacters(const std::vector<Characters>& list, WeaponsAsset* catalogue,
                                            int coins);

private:
    struct Pick {
        int cat = -1, list = -1;
        const WeaponsList* weapon = nullptr;
    };
    // The next better rifle after the equipped one, owned or not; none when it is the best.
    static Pick NextRifle(WeaponsAsset& catalogue);
    static void PlanSight(const Pick& held, int coins, bool previewed, std::vector<Step>& plan);
    static std::string WeaponButtons(int cat, int list, std::vector<Step>& plan);
};
