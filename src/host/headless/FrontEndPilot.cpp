/*
 * Steers the bot through the menus, one decision per call of Think. Each call looks for the open
 * window, in the order store, character selection, mission selection, and otherwise tries Play on
 * the main menu. The store and the character selection work from a queue of buttons, built when
 * the window is first seen and pressed one at a time by FollowPlan. The mission selection keeps no
 * plan: it compares what is shown with the wanted mission afresh on each call. The catalogue found
 * in the store is kept, because the character plan needs it later.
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

}  // namespace

FrontEndPilot::Result FrontEndPilot::Think(float now) {
    if (GameObject* store = GameObject::Find(kStore)) {
        // Plans once per window object; rebuilding on each call would restart the queue and its
        // timer. plannedFor_ serves both windows, so moving from one to the other discards the old
        // plan.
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

// False when the button cannot be pressed at present or the click is not taken; callers simply try
// again on a later call.
bool FrontEndPilot::Press(const std::string& path) {
    Button* button = Widgets::Pressable(path);
    return button && button->Click();
}

// Presses the plan's buttons in turn; one that does not come up in time is left out.
void FrontEndPilot::FollowPlan(GameObject* window, float now) {
    if (plan_.empty()) return;
    // A reference into the queue, so the step must not be used after pop_front.
    const StoreShopper::Step& step = plan_.front();
    const std::string path = window->name + "/" + step.button;
    wants_ = path;
    if (stepSince_ < 0) stepSince_ = now;
    const bool pressed = Press(path);
    if (pressed && !step.purchase.empty()) purchases_.push_back(step.purchase);
    // A button first awaited at 10.0 s is still tried at 12.0 and dropped on the first failed try
    // after that. Resetting the timer gives the next button its own full wait.
    if (pressed || now - stepSince_ > kGiveUpOnButton) {
        plan_.pop_front();
        stepSince_ = -1;
    }
}

bool FrontEndPilot::WantsToShop() const {
    return shop_ && catalogue_ && StoreShopper::WouldBuy(*catalogue_, GlobalValue::TotalCash());
}

// Leaves the list empty, so no purchase is reported twice.
std::vector<std::string> FrontEndPilot::TakePurchases() { return std::exchange(purchases_, {}); }

// Stores the catalogue even when shopping is off. In that case, or with no catalogue, the plan is
// just the button that leads on; its empty purchase text keeps it out of purchases_.
void FrontEndPilot::PlanStore(GameObject* window) {
    plannedFor_ = Ref<GameObject>(window);
    plan_.clear();
    stepSince_ = -1;
    WeaponStore* store = WeaponStore::Instance.Get();
    catalogue_ = store ? store->weaponsAsset.data : nullptr;
    if (!catalogue_ || !shop_) {
        plan_.push_back({"btnNext", ""});
        return;
    }
    for (StoreShopper::Step& step : StoreShopper::PlanStore(*catalogue_, GlobalValue::TotalCash()))
        plan_.push_back(std::move(step));
}

// Without shopping or a character list it accepts the selection as it stands. The catalogue passed
// on may be null if no store was seen before.
void FrontEndPilot::PlanCharacters(GameObject* window) {
    plannedFor_ = Ref<GameObject>(window);
    plan_.clear();
    stepSince_ = -1;
    const std::vector<Characters>* list = shop_ ? CharacterList() : nullptr;
    if (!list) {
        plan_.push_back({"Panel/btnSelect", ""});
        return;
    }
    for (StoreShopper::Step& step :
         StoreShopper::PlanCharacters(*list, catalogue_.get(), GlobalValue::TotalCash()))
        plan_.push_back(std::move(step));
}

const std::vector<Characters>* FrontEndPilot::CharacterList() {
    const CharacterSelectionHandler* handler = FindObjectOfType<CharacterSelectionHandler>();
    if (!handler) {
        const WeaponStore* store = WeaponStore::Instance.Get();
        const GameObject* next = store ? store->winCharacterSelection.Get() : nullptr;
        handler = next ? next->GetComponentInChildren<CharacterSelectionHandler>(true) : nullptr;
    }
    // An empty list counts as none, so PlanCharacters falls back to pressing Select. The returned
    // pointer refers to the handler's own data and is used at once, not kept.
    if (!handler || !handler->characterSelection || handler->characterSelection->characters.empty())
        return nullptr;
    return &handler->characterSelection->characters;
}

// Presses at most one button per call and corrects region, then group, then mission, as each
// choice depends on the one before. With region 1 shown and region 3 wanted, it presses the
// region's Next on successive calls until the Ids agree, and only then looks at the group.
FrontEndPilot::Result FrontEndPilot::MissionSelection() {
    int region = 0, group = 0;
    const Missions* next = NextMission(region, group);
    if (!next) return Result::NothingToPlay;
    const EventHandlerMaps* navigator = FindObjectOfType<EventHandlerMaps>();
    const Maps* map = navigator ? navigator->ActiveMap() : nullptr;
    const MissionGroups* activeGroup = navigator ? navigator->ActiveMissionGroup() : nullptr;
    const Missions* mission = navigator ? navigator->ActiveMission() : nullptr;
    const std::string root = kMaps + "/";
    // Set before the early return, so a message about waiting too long names the mission even if
    // the screen never gets ready.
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
    // Goes in data order and writes region and group only on a hit. With missions 1 and 2 of a
    // group completed, the third is open and is returned; if only the first is completed, the
    // second is.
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
