/*
 * Works the menus by pressing at most one button per Think call. Each call looks for the store,
 * then the character selection, then the mission selection, and falls back to the main menu. The
 * first two get a plan, a queue of button paths worked out once per window and pressed in order
 * over later calls. The mission selection keeps no plan: every call compares the active region,
 * group and mission with the next one to play. The text in wants_ is updated along the way, so a
 * stalled wait can be named.
 */
#include "host/headless/FrontEndPilot.h"

#include <algorithm>

#include "campaign/EventHandlerMaps.h"
#include "core/GlobalValue.h"
#include "host/headless/Widgets.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Button.h"
#include "weapons/CharacterSelectionHandler.h"
#include "weapons/Characters.h"
#include "weapons/WeaponStore.h"

namespace {

constexpr float kGiveUpOnButton = 2;  // seconds a planned button may stay unpressable
const std::string kStore = "WinWeaponStore";
const std::string kCharacters = "WinCharacterSelection";
const std::string kMaps = "WinMapSelection";

// Character 0 counts as owned without any stored key; the others need a stored value of exactly 1.
bool CharacterOwned(int index) {
    return index == 0 || Preferences::Store().GetInt(CharacterSelectionHandler::UnlockKey(index)) == 1;
}

}  // namespace

FrontEndPilot::Result FrontEndPilot::Think(float now) {
    if (GameObject* store = GameObject::Find(kStore)) {
        // Planning happens only when the window differs from the one last planned for. A used-up
        // plan therefore stays empty while the same window is open, and nothing is bought twice.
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

// False means the button was not pressable or its click was refused, so the caller can simply try
// again on a later call.
bool FrontEndPilot::Press(const std::string& path) {
    Button* button = Widgets::Pressable(path);
    return button && button->Click();
}

// Presses the plan's buttons in turn; one that does not come up in time is left out.
void FrontEndPilot::FollowPlan(GameObject* window, float now) {
    if (plan_.empty()) return;
    const std::string path = window->name + "/" + plan_.front();
    wants_ = path;
    // A negative stepSince_ means the front button has not been tried yet. The clock starts at the
    // first try and is reset with each pop, so every button gets its own full wait.
    if (stepSince_ < 0) stepSince_ = now;
    // The press comes first, so even the call that gives up has tried once more. A button first
    // awaited at 10.0 s is still kept at 12.0 s and dropped on the first failed call after that.
    if (Press(path) || now - stepSince_ > kGiveUpOnButton) {
        plan_.pop_front();
        stepSince_ = -1;
    }
}

// The rifles are the category holding the longest-reaching weapon; the best one is the
// hardest-hitting the coins buy after the best character, or an owned better one.
void FrontEndPilot::PlanStore(GameObject* window) {
    plannedFor_ = Ref<GameObject>(window);
    plan_.clear();
    stepSince_ = -1;
    WeaponStore* store = WeaponStore::Instance.Get();
    WeaponsAsset* catalogue = store ? store->weaponsAsset.data.get() : nullptr;
    const std::vector<Characters>* characters = CharacterList();
    if (catalogue && characters) {
        int rifles = -1;
        float reach = -1;
        for (size_t c = 0; c < catalogue->weaponsData.size(); ++c)
            for (const WeaponsList& w : catalogue->weaponsData[c].weaponsList)
                if (w.Range > reach) reach = w.Range, rifles = static_cast<int>(c);
        const int cat = GlobalValue::CurrentWeaponCat();
        const WeaponsList* equipped = catalogue->Weapon(cat, GlobalValue::CurrentWeaponList());
        int characterCost = 0;
        BestCharacter(*characters, GlobalValue::TotalCash(), characterCost);
        // With 1000 coins and a best character costing 700, 300 remain for a rifle; if that
        // character is already owned, its cost is 0 and all 1000 do.
        const int budget = GlobalValue::TotalCash() - characterCost;
        int best = -1;
        // An equipped rifle sets the damage to beat, and an equal one does not replace it. With
        // another category equipped the bar is 0.
        float bestDamage = equipped && cat == rifles ? equipped->Damage : 0;
        const std::vector<WeaponsList>& list = catalogue->weaponsData[rifles].weaponsList;
        // With a budget of 500 and a bar of 40, a rifle of damage 60 at 300 is taken, one of 80 at
        // 900 is passed over, and an owned one of 70 then replaces the first.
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
    // Queued even when there is nothing to buy or no catalogue, since this press is what ends the
    // plan for the store.
    plan_.push_back("btnNext");
}

void FrontEndPilot::PlanCharacters(GameObject* window) {
    plannedFor_ = Ref<GameObject>(window);
    plan_.clear();
    stepSince_ = -1;
    if (const std::vector<Characters>* list = CharacterList()) {
        int cost = 0;
        const int best = BestCharacter(*list, GlobalValue::TotalCash(), cost);
        plan_.push_back("Characters/CharacterButton" + std::to_string(best));
        if (cost > 0) plan_.push_back("Panel/btnBuy");
    }
    plan_.push_back("Panel/btnSelect");
}

const std::vector<Characters>* FrontEndPilot::CharacterList() {
    const CharacterSelectionHandler* handler = FindObjectOfType<CharacterSelectionHandler>();
    if (!handler) {
        const WeaponStore* store = WeaponStore::Instance.Get();
        const GameObject* next = store ? store->winCharacterSelection.Get() : nullptr;
        handler = next ? next->GetComponentInChildren<CharacterSelectionHandler>(true) : nullptr;
    }
    // An empty list is reported as null, because BestCharacter needs at least one entry for its
    // clamp and indexing.
    if (!handler || !handler->characterSelection || handler->characterSelection->characters.empty())
        return nullptr;
    return &handler->characterSelection->characters;
}

int FrontEndPilot::BestCharacter(const std::vector<Characters>& list, int coins, int& cost) {
    const int count = static_cast<int>(list.size());
    // The search starts from the current selection, so a character of equal damage never displaces
    // it.
    int best = std::clamp(GlobalValue::SelectedWeapon(), 0, count - 1);
    for (int i = 0; i < count; ++i)
        if ((CharacterOwned(i) || list[i].price <= coins) && list[i].damage > list[best].damage) best = i;
    cost = CharacterOwned(best) ? 0 : list[best].price;
    return best;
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
    // wants_ is already set here, so a wait for the navigator still names the mission being
    // sought.
    if (!map || !activeGroup || !mission) return Result::Busy;
    // One level is corrected per call, from region to group to mission, and the next call reads
    // the state again. From region 1 towards region 3, btnMapNext is pressed until the ids match,
    // and only then is the group looked at.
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
                // Testing m == 0 first keeps m - 1 from wrapping below zero. In a group whose
                // first two missions are completed, index 2 is returned.
                const bool open = m == 0 || g.missions[m - 1].Completed;
                if (g.missions[m].Completed || !open) continue;
                region = map.Id;
                group = g.Id;
                return &g.missions[m];
            }
    }
    return nullptr;
}
