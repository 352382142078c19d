#include "host/headless/FrontEndPilot.h"

#include <algorithm>

#include "campaign/EventHandlerMaps.h"
#include "core/GlobalValue.h"
#include "host/headless/Widgets.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Button.h"
#include "weapons/CharacterSelectionHandler.h"
#include "weapons/WeaponStore.h"

namespace {

constexpr float kGiveUpOnButton = 2;  // seconds a planned button may stay unpressable
const std::string kStore = "WinWeaponStore";
const std::string kCharacters = "WinCharacterSelection";
const std::string kMaps = "WinMapSelection";

bool CharacterOwned(int index) {
    return index == 0 || Preferences::Store().GetInt(CharacterSelectionHandler::UnlockKey(index)) == 1;
}

}  // namespace

FrontEndPilot::Result FrontEndPilot::Think(float now) {
    if (GameObject* store = GameObject::Find(kStore)) {
        if (plannedFor_.Get() != store) PlanStore(store);
        FollowPlan(store, now);
        return Result::Busy;
    }
    if (GameObject* characters = GameObject::Find(kCharacters)) {
        if (plannedFor_.Get() != characters) PlanCharacters(characters);
        FollowPlan(characters, now);
        return Result::Busy;
    }
    if (GameObject::Find(kMaps)) return MissionSelection();
    wants_ = "the main menu's Play";
    Press("WinMainMenu/btnPlay");
    return Result::Busy;
}

bool FrontEndPilot::Press(const std::string& path) {
    Button* button = Widgets::Pressable(path);
    return button && button->Click();
}

// Presses the plan's buttons in turn; one that does not come up in time is left out.
void FrontEndPilot::FollowPlan(GameObject* window, float now) {
    if (plan_.empty()) return;
    const std::string path = window->name + "/" + plan_.front();
    wants_ = path;
    if (stepSince_ < 0) stepSince_ = now;
    if (Press(path) || now - stepSince_ > kGiveUpOnButton) {
        plan_.pop_front();
        stepSince_ = -1;
    }
}

// The rifles are the category holding the longest-reaching weapon; the best one is the
// hardest-hitting the coins buy after the next character, or an owned better one.
void FrontEndPilot::PlanStore(GameObject* window) {
    plannedFor_ = Ref<GameObject>(window);
    plan_.clear();
    stepSince_ = -1;
    WeaponStore* store = WeaponStore::Instance.Get();
    WeaponsAsset* catalogue = store ? store->weaponsAsset.data.get() : nullptr;
    if (catalogue) {
        int rifles = -1;
        float reach = -1;
        for (size_t c = 0; c < catalogue->weaponsData.size(); ++c)
            for (const WeaponsList& w : catalogue->weaponsData[c].weaponsList)
                if (w.Range > reach) reach = w.Range, rifles = static_cast<int>(c);
        const WeaponsList* equipped =
            catalogue->Weapon(GlobalValue::CurrentWeaponCat(), GlobalValue::CurrentWeaponList());
        const float have = equipped && GlobalValue::CurrentWeaponCat() == rifles ? equipped->Damage : 0;
        const int budget = nextCharacterPrice_ < 0 ? 0 : GlobalValue::TotalCash() - nextCharacterPrice_;
        int best = -1;
        float bestDamage = have;
        const auto& list = rifles >= 0 ? catalogue->weaponsData[rifles].weaponsList : std::vector<WeaponsList>{};
        for (size_t l = 0; l < list.size(); ++l)
            if (list[l].Damage > bestDamage && (list[l].Owned() || list[l].Price <= budget))
                best = static_cast<int>(l), bestDamage = list[l].Damage;
        if (best >= 0) {
            plan_.push_back("WinWeaponsCategory/Categories/WeaponCatButton" + std::to_string(rifles));
            plan_.push_back("WinWeaponList/WeaponList/WeaponListButton" + std::to_string(best));
            if (!list[best].Owned()) plan_.push_back("WinWeaponList/Actions/btnBuy");
            plan_.push_back("WinWeaponList/Actions/btnEquipe");
        }
    }
    plan_.push_back("btnNext");
}

// The best character is the hardest-hitting one owned or affordable now.
void FrontEndPilot::PlanCharacters(GameObject* window) {
    plannedFor_ = Ref<GameObject>(window);
    plan_.clear();
    stepSince_ = -1;
    CharacterSelectionHandler* handler = FindObjectOfType<CharacterSelectionHandler>();
    const auto* list = handler && handler->characterSelection ? &handler->characterSelection->characters : nullptr;
    if (list && !list->empty()) {
        const int coins = GlobalValue::TotalCash();
        int best = std::clamp(GlobalValue::SelectedWeapon(), 0, static_cast<int>(list->size()) - 1);
        for (size_t i = 0; i < list->size(); ++i) {
            const Characters& c = (*list)[i];
            const bool reachable = CharacterOwned(static_cast<int>(i)) || c.price <= coins;
            if (reachable && c.damage > (*list)[best].damage) best = static_cast<int>(i);
        }
        // Remembered for the store: the cheapest better character left to buy.
        nextCharacterPrice_ = -1;
        for (size_t i = 0; i < list->size(); ++i)
            if (!CharacterOwned(static_cast<int>(i)) && (*list)[i].damage > (*list)[best].damage &&
                (nextCharacterPrice_ < 0 || (*list)[i].price < nextCharacterPrice_))
                nextCharacterPrice_ = (*list)[i].price;
        if (nextCharacterPrice_ < 0) nextCharacterPrice_ = 0;  // all bought: the store may spend
        plan_.push_back("Characters/CharacterButton" + std::to_string(best));
        if (!CharacterOwned(best)) plan_.push_back("Panel/btnBuy");
    }
    plan_.push_back("Panel/btnSelect");
}

FrontEndPilot::Result FrontEndPilot::MissionSelection() {
    int region = 0, group = 0;
    const Missions* next = NextMission(region, group);
    if (!next) return Result::NothingToPlay;
    const EventHandlerMaps* navigator = FindObjectOfType<EventHandlerMaps>();
    const Maps* map = navigator ? navigator->ActiveMap() : nullptr;
    const MissionGroups* activeGroup = navigator ? navigator->ActiveMissionGroup() : nullptr;
    const Missions* mission = navigator ? navigator->ActiveMission() : nullptr;
    const std::string root = kMaps + "/";
    wants_ = "region " + std::to_string(region) + " group " + std::to_string(group) + " mission " +
             std::to_string(next->Id) + " on the mission selection";
    if (!map || !activeGroup || !mission) return Result::Busy;
    if (map->Id != region)
        Press(root + (map->Id < region ? "winMaps/btnMapNext" : "winMaps/btnMapBack"));
    else if (activeGroup->Id != group)
        Press(root + "winMaps/Groups/MissionGroup" + std::to_string(group));
    else if (mission->Id != next->Id)
        Press(root + (mission->Id < next->Id ? "winMissions/btnLevelNext" : "winMissions/btnLevelBack"));
    else
        Press(root + "winMissions/btnPlay");
    return Result::Busy;
}

// Play is offered in an unlocked region on a group's first mission or one whose
// predecessor is completed (the mission selection's own rule).
const Missions* FrontEndPilot::NextMission(int& region, int& group) {
    const EventHandlerMaps* navigator = FindObjectOfType<EventHandlerMaps>();
    if (!navigator || !navigator->mapsData) return nullptr;
    for (const Maps& map : navigator->mapsData->maps) {
        if (!map.unlock) continue;
        for (const MissionGroups& g : map.missionGroups)
            for (size_t m = 0; m < g.missions.size(); ++m) {
                const bool open = m == 0 || g.missions[m - 1].Completed;
                if (g.missions[m].Completed || !open) continue;
                region = map.Id;
                group = g.Id;
                return &g.missions[m];
            }
    }
    return nullptr;
}
