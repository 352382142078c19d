/*
 * Keeps the player's place in the campaign, the active region, mission group and mission, and
 * loads and saves the progress. Creation reads the saved text into mapsData, then selects the
 * first incomplete entries from the top down; navigation later moves through the same setters,
 * which notify the listeners. The three active pointers point straight into the vectors of
 * mapsData, so those must not be resized while a selection stands.
 */
#include "campaign/EventHandlerMaps.h"

#include <charconv>

#include "campaign/MapsProgressReader.h"
#include "core/GlobalValue.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "weapons/UnreadableSave.h"

SNIPER_COMPONENT(EventHandlerMaps)

void EventHandlerMaps::Fields(FieldVisitor& v) {
    Singleton<EventHandlerMaps>::Fields(v);
    v.Field("mapsData", mapsData);
    v.Field("weaponsAsset", weaponsAsset);
}

const HandlerTable& EventHandlerMaps::Handlers() {
    static const HandlerTable table{
        {"NextMission", &EventHandlerMaps::NextMission},
        {"PreviousMission", &EventHandlerMaps::PreviousMission},
        {"NextMap", &EventHandlerMaps::NextMap},
        {"PreviousMap", &EventHandlerMaps::PreviousMap},
        {"UpdateSelectedMission", &EventHandlerMaps::UpdateSelectedMission},
        {"ChangeMissionGroup", &EventHandlerMaps::ChangeMissionGroup},
    };
    return table;
}

void EventHandlerMaps::OnSingletonCreate() {
    if (!mapsData)
        Log::Warning("EventHandlerMaps on '" + gameObject()->name +
                     "' has no mapsData: the campaign is empty and nothing can be played");
    // The order matters: a first run rewrites the save that is read next, and the selection
    // depends on the completion flags that ParseAllLevels restores. Any value but 1 counts as a
    // first run.
    if (GlobalValue::FirstRun() != 1) FirstRunInitialisation();
    SavedLevelDataJson = GlobalValue::SaveMapData();
    ParseAllLevels();
    UpdateSelectedMission();
}

void EventHandlerMaps::FirstRunInitialisation() {
    GlobalValue::SetFirstRun(1);
    // A damaged "FirstRun" over a full save must not erase the progress without a trace.
    if (mapsData) {
        // The old text has to be fetched before SaveGame replaces it, or there would be nothing
        // left to keep.
        const std::string before = GlobalValue::SaveMapData();
        mapsData->ResetData();
        UnreadableSave::KeepBeforeReset(GlobalValue::SaveMapDataString, before, mapsData->ProgressText());
        mapsData->SaveGame();
    }
    if (weaponsAsset) {
        // Fetched ahead of the reset, because the same entry is read again straight after it as
        // the new text.
        const std::string before = GlobalValue::SaveWeaponsData();
        weaponsAsset->ResetData();
        UnreadableSave::KeepBeforeReset(GlobalValue::SaveWeaponsDataString, before,
                                        GlobalValue::SaveWeaponsData());
        weaponsAsset->SaveGame();
    }
    GlobalValue::SetMusicHandler(1);
    GlobalValue::SetSoundHandler(1);
}

// --- Active nodes and their events ---

void EventHandlerMaps::SetActiveMap(Maps* map) {
    // Stored before the notification, so a listener that asks for the active region gets the new
    // one.
    _activeMap = map;
    MapChanged.Notify(_activeMap);
}

void EventHandlerMaps::SetActiveMissionGroup(MissionGroups* missionGroup) {
    _missionGroup = missionGroup;
    MissionGroupChanged.Notify(_missionGroup);
}

void EventHandlerMaps::SetActiveMission(Missions* mission) {
    _mission = mission;
    MissionChanged.Notify(_mission);
}

// These three announce the current selection again without changing it.
void EventHandlerMaps::OnMapChanged() { MapChanged.Notify(_activeMap); }
void EventHandlerMaps::OnMissionGroupChanged() { MissionGroupChanged.Notify(_missionGroup); }
void EventHandlerMaps::OnMissionChanged() { MissionChanged.Notify(_mission); }

// The returned id is the only handle the matching Remove method takes, so a receiver that wants to
// unsubscribe has to keep it.
ListenerId EventHandlerMaps::AddMapChanged(Component* receiver, MapDelegate fn) {
    return MapChanged.Add(receiver, std::move(fn));
}
bool EventHandlerMaps::RemoveMapChanged(ListenerId id) { return MapChanged.Remove(id); }
ListenerId EventHandlerMaps::AddMissionGroupChanged(Component* receiver, MissionGroupDelegate fn) {
    return MissionGroupChanged.Add(receiver, std::move(fn));
}
bool EventHandlerMaps::RemoveMissionGroupChanged(ListenerId id) { return MissionGroupChanged.Remove(id); }
ListenerId EventHandlerMaps::AddMissionChanged(Component* receiver, MissionDelegate fn) {
    return MissionChanged.Add(receiver, std::move(fn));
}
bool EventHandlerMaps::RemoveMissionChanged(ListenerId id) { return MissionChanged.Remove(id); }

// --- First-incomplete rules ---

void EventHandlerMaps::UpdateSelectedMission() { ShowRegion(GetFirstIncompleteMap()); }

// Each step picks from the one before, so the order is fixed. While MapChanged runs, the group and
// the mission still belong to the previous region; a listener that needs all three should wait for
// MissionChanged. A null region passes through and clears all three.
void EventHandlerMaps::ShowRegion(Maps* map) {
    SetActiveMap(map);
    SetActiveMissionGroup(GetFirstIncompleteMissionGroup(ActiveMap()));
    SetActiveMission(GetFirstIncompleteMission(ActiveMissionGroup()));
}

// Goes by the groups' Completed flags, so a region without groups is passed over. When everything
// is complete the last region is chosen, which keeps a finished campaign selectable.
Maps* EventHandlerMaps::GetFirstIncompleteMap() const {
    if (RegionCount() == 0) return nullptr;
    for (Maps& m : mapsData->maps)
        for (const MissionGroups& g : m.missionGroups)
            if (!g.Completed) return &m;
    return &mapsData->maps.back();
}

MissionGroups* EventHandlerMaps::GetFirstIncompleteMissionGroup(Maps* map) const {
    if (!map || map->missionGroups.empty()) return nullptr;
    // A group without missions has nothing to play: it is passed over.
    for (MissionGroups& g : map->missionGroups)
        if (!g.missions.empty() && !g.missions.back().Completed) return &g;
    // This fallback can be a group without missions; GetFirstIncompleteMission then returns null.
    return &map->missionGroups.back();
}

// Accepts null and returns null, which lets ShowRegion chain the lookups without checks.
Missions* EventHandlerMaps::GetFirstIncompleteMission(MissionGroups* missionGroup) const {
    if (!missionGroup || missionGroup->missions.empty()) return nullptr;
    for (Missions& m : missionGroup->missions)
        if (!m.Completed) return &m;
    return &missionGroup->missions.back();
}

// --- Navigation ---

void EventHandlerMaps::ChangeMissionGroup(int32_t id) {
    // Choosing the group that is already active keeps the current mission and notifies nobody. An
    // unknown id changes nothing either.
    if (_missionGroup && _missionGroup->Id == id) return;
    if (MissionGroups* group = GetMissionGroupWithId(id)) {
        SetActiveMissionGroup(group);
        SetActiveMission(GetFirstIncompleteMission(group));
    }
}

MissionGroups* EventHandlerMaps::GetMissionGroupWithId(int32_t id) const {
    if (!_activeMap) return nullptr;
    for (MissionGroups& g : _activeMap->missionGroups)
        if (g.Id == id) return &g;
    return nullptr;
}

void EventHandlerMaps::NextMission() {
    if (!_mission || !_missionGroup) return;
    // The mission's Id serves as its position in the group, so Ids must run 0, 1, 2 in vector
    // order. In a group of four, Id 2 leads to 3, while Id 3 gives 4, which is past the end, and
    // the selection stays.
    const size_t next = static_cast<size_t>(_mission->Id) + 1;
    if (_mission->Id >= 0 && next < _missionGroup->missions.size())
        SetActiveMission(&_missionGroup->missions[next]);
}

void EventHandlerMaps::PreviousMission() {
    if (!_mission || !_missionGroup) return;
    // For Id 0 the subtraction wraps to a huge value; the Id > 0 test below rejects it. The size
    // test covers an Id beyond the end: Id 9 among four missions gives 8 and is refused.
    const size_t previous = static_cast<size_t>(_mission->Id) - 1;
    if (_mission->Id > 0 && previous < _missionGroup->missions.size())
        SetActiveMission(&_missionGroup->missions[previous]);
}

void EventHandlerMaps::NextMap() {
    if (!_activeMap) return;
    const size_t next = static_cast<size_t>(_activeMap->Id) + 1;
    // Region Ids are positions too. ShowRegion selects the first incomplete group and mission of
    // the new region, not the ones last viewed there.
    if (_activeMap->Id >= 0 && next < RegionCount()) ShowRegion(&mapsData->maps[next]);
}

void EventHandlerMaps::PreviousMap() {
    if (!_activeMap) return;
    const size_t previous = static_cast<size_t>(_activeMap->Id) - 1;
    if (_activeMap->Id > 0 && previous < RegionCount()) ShowRegion(&mapsData->maps[previous]);
}

Maps* EventHandlerMaps::GetMapWithId(int32_t id) const {
    if (!mapsData) return nullptr;
    for (Maps& m : mapsData->maps)
        if (m.Id == id) return &m;
    return nullptr;
}

Maps* EventHandlerMaps::GetMapWithName(const std::string& name) const {
    if (!mapsData) return nullptr;
    for (Maps& m : mapsData->maps)
        if (m.name == name) return &m;
    return nullptr;
}

// Counts 0 without mapsData, so a passed range check in NextMap or PreviousMap also proves that
// mapsData is set.
size_t EventHandlerMaps::RegionCount() const { return mapsData ? mapsData->maps.size() : 0; }

// --- Saved progress ---

void EventHandlerMaps::CompleteActiveMission() {
    if (!_mission || !mapsData) return;
    _mission->Completed = true;
    FollowCompletions();
    mapsData->SaveGame();
}

// Needs mapsData; both callers check it first.
void EventHandlerMaps::FollowCompletions() {
    for (const Maps* opened : mapsData->FollowCompletions())
        Log::Info("Region \"" + opened->name + "\" is open");
}

void EventHandlerMaps::ParseAllLevels() {
    // An empty save leaves the authored progress as it is.
    if (SavedLevelDataJson.empty() || !mapsData) return;
    const MapsProgressReader::Result r = MapsProgressReader::Read(SavedLevelDataJson, *mapsData);
    if (!r.readable) {
        // Nothing of an unreadable save is followed up: the text is kept aside and the method ends
        // here.
        UnreadableSave::KeepAside(GlobalValue::SaveMapDataString, SavedLevelDataJson,
                                  r.error + "; the campaign keeps its authored progress");
        return;
    }
    Log::Detail(r.document);
    // A partly damaged save is kept aside as well, but its readable entries count, so the method
    // carries on.
    if (!r.spoilt.empty())
        UnreadableSave::KeepAside(GlobalValue::SaveMapDataString, SavedLevelDataJson,
                                  r.spoilt + "; its other entries are read");
    // Runs after the read, because the restored flags can open further regions. This method does
    // not call SaveGame itself.
    FollowCompletions();
    if (r.surplus > 0)
        Log::Warning("Saved \"SaveMapData\" holds " + std::to_string(r.surplus) +
                     " regions, groups or missions the campaign does not have; they are ignored");
}
