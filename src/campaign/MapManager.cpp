/*
 * Mirrors the navigator's active region, group and mission into the selection window and sends the
 * player's arrow and button presses back to it. Presses do not change the shown mission directly:
 * they call the navigator, whose change events arrive in the Update methods, which store the node
 * and refresh the widgets. The three stored pointers are therefore only as fresh as the last
 * event, and the arrow and Play checks read them. Group buttons belong to one region and are
 * rebuilt by the region arrows, while the listeners last from OnStart to OnDestroy.
 */
#include "campaign/MapManager.h"

#include "campaign/MissionGroupController.h"
#include "frontend/UIManager.h"
#include "platform/engine/CommonHandlers.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/RectLayout.h"

SNIPER_COMPONENT(MapManager)

namespace {}  // namespace

void MapManager::Fields(FieldVisitor& v) {
    Singleton<MapManager>::Fields(v);
    v.Field("winMaps", winMaps);
    v.Field("winMissions", winMissions);
    v.Field("missionGroupParent", missionGroupParent);
    v.Field("missionGroupTemplate", missionGroupTemplate);
    v.Field("missionGroupPosition", missionGroupPosition);
    v.Field("btnMapBack", btnMapBack);
    v.Field("btnMapNext", btnMapNext);
    v.Field("btnLevelBack", btnLevelBack);
    v.Field("btnLevelNext", btnLevelNext);
    v.Field("btnStart", btnStart);
    v.Field("txtMissionHeader", txtMissionHeader);
    v.Field("txtMissionObjective", txtMissionObjective);
    v.Field("txtRewardCoins", txtRewardCoins);
    v.Field("MapSelect", MapSelect);
    v.Field("lockedRegion", lockedRegion);
    v.Field("txtLocked", txtLocked);
}

const HandlerTable& MapManager::Handlers() {
    // PanelHandler is registered through Flag because it takes a bool, unlike the handlers above
    // it.
    static const HandlerTable table({CommonHandlers::Dispose<MapManager>()},
                                    {
                                        {"OnPlayClick", &MapManager::OnPlayClick},
                                        {"PreviousMap", &MapManager::PreviousMap},
                                        {"NextMap", &MapManager::NextMap},
                                        {"PreviousMission", &MapManager::PreviousMission},
                                        {"NextMission", &MapManager::NextMission},
                                        HandlerTable::Flag("PanelHandler", &MapManager::PanelHandler),
                                    });
    return table;
}

void MapManager::OnSingletonCreate() {
    screenMngr = ScreenManager::Instance();
    // The navigator is looked up on the ScreenManager's own object, so one placed elsewhere in the
    // scene is not found and the window runs without it.
    eventHandlerMaps = screenMngr->gameObject()->GetComponent<EventHandlerMaps>();
    // Back goes to the weapon store, never to the adventure window this may have come from.
    screenMngr->SetBackStep(Screens::MapSelection, this, [this] {
        UIManager::Instance()->InitWeaponStore();
        Dispose();
    });
    if (!eventHandlerMaps)
        Log::Warning("MapManager on '" + gameObject()->name +
                     "': no EventHandlerMaps beside the ScreenManager on '" + screenMngr->gameObject()->name +
                     "'; the mission selection shows nothing");
}

void MapManager::OnStart() {
    screenMngr->screens = Screens::MapSelection;
    if (!eventHandlerMaps) {
        // The buttons are bound even without a navigator, as each arrow method checks for it; Play
        // is disabled because no mission can become active.
        BindButtons();
        SetInteractable(btnStart, false);
        return;
    }
    // The current state is copied by hand because events only report later changes. The order
    // matters: UpdateMission refreshes the arrows and needs the region and group already stored.
    UpdateMap(eventHandlerMaps->ActiveMap());
    // Assigned directly instead of through UpdateMissionGroup, since the border can only be shown
    // once SpawnMissionGroups has created the buttons; BorderHandler makes up for it at the end.
    ActiveMissionGroup_ = eventHandlerMaps->ActiveMissionGroup();
    UpdateMission(eventHandlerMaps->ActiveMission());
    missionListener_ = eventHandlerMaps->AddMissionChanged(this, [this](Missions* m) { UpdateMission(m); });
    groupListener_ =
        eventHandlerMaps->AddMissionGroupChanged(this, [this](MissionGroups* g) { UpdateMissionGroup(g); });
    mapListener_ = eventHandlerMaps->AddMapChanged(this, [this](Maps* m) { UpdateMap(m); });
    BindButtons();
    SpawnMissionGroups();
    if (ActiveMissionGroup_) BorderHandler(ActiveMissionGroup_->Id);
}

void MapManager::OnDestroy() {
    if (!eventHandlerMaps) return;
    // The callbacks capture this window, while the navigator sits on the ScreenManager's object
    // and carries on after it, so they must be withdrawn here.
    eventHandlerMaps->RemoveMissionChanged(missionListener_);
    eventHandlerMaps->RemoveMissionGroupChanged(groupListener_);
    eventHandlerMaps->RemoveMapChanged(mapListener_);
}

void MapManager::BindButtons() {
    if (btnStart) btnStart->AddListener(this, [this] { OnPlayClick(); });
    if (btnMapBack) btnMapBack->AddListener(this, [this] { PreviousMap(); });
    if (btnMapNext) btnMapNext->AddListener(this, [this] { NextMap(); });
    if (btnLevelBack) btnLevelBack->AddListener(this, [this] { PreviousMission(); });
    if (btnLevelNext) btnLevelNext->AddListener(this, [this] { NextMission(); });
}

// --- Navigator events ---

void MapManager::UpdateMap(Maps* map) {
    ActiveMap_ = map;
    if (MapSelect) MapSelect->text = map ? map->name : std::string();
    ShowLock(map);
}

void MapManager::ShowLock(const Maps* map) {
    // No region at all counts as not locked, which hides the overlay and empties its text.
    const bool locked = map && !map->unlock;
    if (lockedRegion) lockedRegion->SetActive(locked);
    if (txtLocked) txtLocked->text = locked ? LockReason(*map) : std::string();
}

std::string MapManager::LockReason(const Maps& map) const {
    const MapsData* tree = eventHandlerMaps ? eventHandlerMaps->mapsData.data.get() : nullptr;
    const Missions* opener = tree ? tree->Opener(map.Id) : nullptr;
    if (!opener) return "This region is not open yet.";
    // Regions are indexed by Id here, so region 2 names maps[1] as the one to win in. The
    // subtraction needs an Id of at least 1: for 0 it would wrap to a huge index, so region 0 must
    // have no opener.
    const Maps& before = tree->maps[static_cast<size_t>(map.Id) - 1];
    const std::string& mission = opener->missionHeader.empty() ? opener->name : opener->missionHeader;
    return "Win " + mission + " in " + before.name + " to open " + map.name + ".";
}

// The navigator's group change also highlights the group's button: a group chosen again
// raises no change, so its border is not touched.
void MapManager::UpdateMissionGroup(MissionGroups* missionGroup) {
    ActiveMissionGroup_ = missionGroup;
    if (missionGroup) BorderHandler(missionGroup->Id);
}

void MapManager::UpdateMission(Missions* mission) {
    ActiveMission_ = mission;
    if (txtMissionObjective) txtMissionObjective->text = mission ? mission->missionSummary : "";
    if (txtMissionHeader) txtMissionHeader->text = mission ? mission->name : "";
    // A mission already completed shows its replay reward instead of the first-win reward.
    if (txtRewardCoins)
        txtRewardCoins->text =
            mission ? std::to_string(mission->Completed ? mission->rewardLevelReplay : mission->rewardCash)
                    : "";
    UpdateButtons();
    FollowPlayability();
}

// Play cannot start nothing: an empty group or region (also one reached by a group
// button, which otherwise leaves Play alone) disables it, and the next real mission
// computes it afresh rather than inheriting that.
void MapManager::FollowPlayability() {
    // playBlocked_ records that the missing mission, not a rule about locks or order, disabled
    // Play. Only then does a new mission trigger PlayButtonHandler; otherwise a mission event
    // leaves the button as it is.
    if (!ActiveMission_) {
        SetInteractable(btnStart, false);
        playBlocked_ = true;
    } else if (playBlocked_) {
        playBlocked_ = false;
        PlayButtonHandler();
    }
}

void MapManager::UpdateButtons() {
    const bool haveMap = ActiveMap_ && eventHandlerMaps;
    // Region arrows follow whether a neighbouring Id exists, so a locked region can still be
    // visited. This runs from UpdateMission only, so a region change reaches these arrows with the
    // mission event that follows it.
    SetInteractable(btnMapNext, haveMap && eventHandlerMaps->GetMapWithId(ActiveMap_->Id + 1));
    SetInteractable(btnMapBack, haveMap && eventHandlerMaps->GetMapWithId(ActiveMap_->Id - 1));
    const bool haveMission = ActiveMission_ && ActiveMissionGroup_;
    SetInteractable(btnLevelBack, haveMission && ActiveMission_->Id > 0);
    // The mission's Id doubles as its index in the group. In a group of 3, mission 1 gives 2 < 3
    // and leaves the arrow on; mission 2 gives 3 < 3 and turns it off. The cast keeps the
    // comparison unsigned.
    SetInteractable(btnLevelNext, haveMission && static_cast<size_t>(ActiveMission_->Id) + 1 <
                                                     ActiveMissionGroup_->missions.size());
}

void MapManager::SetInteractable(const Ref<Button>& button, bool on) {
    if (button) button->interactable = on;
}

// --- Group buttons ---

void MapManager::SpawnMissionGroups() {
    if (!ActiveMap_ || !eventHandlerMaps || !eventHandlerMaps->mapsData) return;
    const Maps* found = eventHandlerMaps->mapsData->Region(ActiveMap_->Id);
    if (!found) return;
    const Maps& region = *found;
    // One null slot per group, so that a slot's index matches its group even where no button gets
    // created. Assigning drops the old references without destroying their objects, so a rebuild
    // must call ClearMissionGroups first.
    obj.assign(region.missionGroups.size(), Ref<GameObject>());
    if (!missionGroupTemplate) {
        if (!obj.empty())
            Log::Warning("MapManager on '" + gameObject()->name +
                         "' has no missionGroupTemplate: no group buttons");
        return;
    }
    for (size_t i = 0; i < region.missionGroups.size(); ++i) SpawnMissionGroup(region.missionGroups[i], i);
}

void MapManager::SpawnMissionGroup(const MissionGroups& group, size_t i) {
    Transform* parent = missionGroupParent ? &missionGroupParent->transform() : nullptr;
    GameObject* point = i < missionGroupPosition.size() ? missionGroupPosition[i].Get() : nullptr;
    if (!point)
        Log::Warning("MapManager on '" + gameObject()->name + "' has no missionGroupPosition[" +
                     std::to_string(i) + "]: group '" + group.name + "' is placed at its parent's origin");
    // With a point, the button takes its position and rotation but is still parented to
    // missionGroupParent, not to the point.
    GameObject* button = point ? GameObject::Spawn(*missionGroupTemplate, point->transform().position(),
                                                   point->transform().rotation(), parent)
                               : GameObject::Spawn(*missionGroupTemplate, parent);
    // Scripts and the inspector tell the buttons apart by name.
    button->name = "MissionGroup" + std::to_string(i);
    button->transform().SetLocalScale(Vec3(kMissionGroupScale));
    // Widgets are placed by their layout, so the point's layout places the button.
    const RectLayout* pointLayout = point ? point->GetComponent<RectLayout>() : nullptr;
    // The copy needs a layout on both sides; if either lacks one, the button keeps the placement
    // it was spawned with.
    if (RectLayout* layout = button->GetComponent<RectLayout>(); layout && pointLayout) {
        layout->anchorMin = pointLayout->anchorMin;
        layout->anchorMax = pointLayout->anchorMax;
        layout->offset = pointLayout->offset;
        layout->pivot = pointLayout->pivot;
    }
    if (MissionGroupController* c = button->GetComponent<MissionGroupController>()) {
        if (c->txtName) c->txtName->text = group.name;
        if (c->imgMissionGroup) c->imgMissionGroup->picture = group.spriteMissionGroup;
    }
    if (Button* b = button->GetComponent<Button>()) {
        const int32_t index = static_cast<int32_t>(i);
        // The list position is passed as the group's id, so a group's Id has to equal its index in
        // the region. It is captured by value, and the group itself is not captured, so the
        // callback holds no pointer into the tree.
        b->AddListener(this, [this, index] {
            if (eventHandlerMaps) eventHandlerMaps->ChangeMissionGroup(index);
        });
    }
    obj[i] = button;
}

void MapManager::ClearMissionGroups() {
    for (const Ref<GameObject>& button : obj)
        if (button) GameObject::Destroy(button.Get());
    // Emptied so that BorderHandler and the next spawn do not meet references to the destroyed
    // buttons.
    obj.clear();
}

void MapManager::BorderHandler(int32_t val_) {
    for (const Ref<GameObject>& button : obj) {
        MissionGroupController* c = button ? button->GetComponent<MissionGroupController>() : nullptr;
        if (c && c->border) c->border->SetActive(false);
    }
    // An id outside the list, or one whose slot is empty, ends with all borders hidden.
    if (val_ < 0 || static_cast<size_t>(val_) >= obj.size() || !obj[static_cast<size_t>(val_)]) return;
    MissionGroupController* c = obj[static_cast<size_t>(val_)]->GetComponent<MissionGroupController>();
    if (c && c->border) c->border->SetActive(true);
}

// --- Arrows and Play ---

void MapManager::PreviousMap() {
    // The navigator steps first: its events update ActiveMap_, which SpawnMissionGroups reads to
    // pick the region, and the mission and group that PlayButtonHandler checks. Rebuilding earlier
    // would create the old region's buttons again.
    if (eventHandlerMaps) eventHandlerMaps->PreviousMap();
    ClearMissionGroups();
    SpawnMissionGroups();
    PlayButtonHandler();
}

void MapManager::NextMap() {
    if (eventHandlerMaps) eventHandlerMaps->NextMap();
    ClearMissionGroups();
    SpawnMissionGroups();
    PlayButtonHandler();
}

void MapManager::PreviousMission() {
    // The group stays on screen as it is, so unlike the region arrows this rebuilds no buttons and
    // only works out Play again.
    if (eventHandlerMaps) eventHandlerMaps->PreviousMission();
    PlayButtonHandler();
}

void MapManager::NextMission() {
    if (eventHandlerMaps) eventHandlerMaps->NextMission();
    PlayButtonHandler();
}

void MapManager::PlayButtonHandler() {
    if (!ActiveMission_ || !ActiveMissionGroup_ || !ActiveMap_) {
        SetInteractable(btnStart, false);
        return;
    }
    const int32_t id = ActiveMission_->Id;
    // Mission 0 has no predecessor and depends on the region's lock alone. Mission 2 needs
    // missions[1] to be completed; if that index lies outside the group, it counts as not done and
    // Play is disabled.
    if (id != 0) {
        const size_t before = static_cast<size_t>(id) - 1;
        const bool previousDone =
            before < ActiveMissionGroup_->missions.size() && ActiveMissionGroup_->missions[before].Completed;
        if (!previousDone) {
            SetInteractable(btnStart, false);
            return;
        }
    }
    SetInteractable(btnStart, ActiveMap_->unlock);
}

void MapManager::OnPlayClick() {
    // The handler table offers this method by name as well, so it checks for a mission itself
    // instead of relying on the button being disabled.
    if (!ActiveMission_) return;  // an empty campaign, region or group has nothing to play
    UIManager::Instance()->InitLoading();
    Dispose();
}

void MapManager::PanelHandler(bool val) {
    // The two panels are always set to opposite states, and the screen value changes along with
    // them so that it names the view being shown.
    if (winMaps) winMaps->SetActive(val);
    if (winMissions) winMissions->SetActive(!val);
    screenMngr->screens = val ? Screens::MapSelection : Screens::MissionGroups;
}

void MapManager::Dispose() { GameObject::Destroy(gameObject()); }
