#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "campaign/MapsData.h"
#include "core/Singleton.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Signal.h"
#include "weapons/WeaponsAsset.h"

// The campaign navigator: which region, mission group and mission are active, with a
// change event for each (raised on every write, even of the same node). It sits on the
// kept "MainScripts" object beside the ScreenManager. Every creation, also of a doomed
// second copy when "Menu" loads again, re-reads the saved progress into the shared tree;
// on a fresh install it first resets and saves the campaign and the weapon catalogue.
//
// The active nodes point into mapsData's tree and are null when the tree (or the active
// region or group) is empty; stepping then does nothing.
class EventHandlerMaps : public Singleton<EventHandlerMaps> {
public:
    using MapDelegate = std::function<void(Maps* map)>;
    using MissionGroupDelegate = std::function<void(MissionGroups* missionGroup)>;
    using MissionDelegate = std::function<void(Missions* missionp)>;

    Asset<MapsData> mapsData;
    Asset<WeaponsAsset> weaponsAsset;
    std::string SavedLevelDataJson;  // the stored progress text as last read

    void Fields(FieldVisitor& v) override;
    static const HandlerTable& Handlers();

    Maps* ActiveMap() const { return _activeMap; }
    void SetActiveMap(Maps* map);
    MissionGroups* ActiveMissionGroup() const { return _missionGroup; }
    void SetActiveMissionGroup(MissionGroups* missionGroup);
    Missions* ActiveMission() const { return _mission; }
    void SetActiveMission(Missions* mission);

    void OnMapChanged();
    void OnMissionGroupChanged();
    void OnMissionChanged();

    // Each Add returns the id the matching Remove takes; a receiver removes exactly what it added.
    ListenerId AddMapChanged(Component* receiver, MapDelegate fn);
    bool RemoveMapChanged(ListenerId id);
    ListenerId AddMissionGroupChanged(Component* receiver, MissionGroupDelegate fn);
    bool RemoveMissionGroupChanged(ListenerId id);
    ListenerId AddMissionChanged(Component* receiver, MissionDelegate fn);
    bool RemoveMissionChanged(ListenerId id);

    // Region, then group, then mission from the first-incomplete rules (three events).
    void UpdateSelectedMission();
    // The first region holding a group not itself Completed; else the last region.
    Maps* GetFirstIncompleteMap() const;
    // The first group (with missions) whose last mission is not Completed; else the last group.
    MissionGroups* GetFirstIncompleteMissionGroup(Maps* map) const;
    // The first mission not Completed; else the last mission.
    Missions* GetFirstIncompleteMission(MissionGroups* missionGroup) const;

    // Switches to group `id` of the active region (nothing when it is already active); an
    // open mission selection screen highlights its button on the group's change event.
    void ChangeMissionGroup(int32_t id);
    MissionGroups* GetMissionGroupWithId(int32_t id) const;
    void NextMission();
    void PreviousMission();
    void NextMap();
    void PreviousMap();
    Maps* GetMapWithId(int32_t id) const;
    Maps* GetMapWithName(const std::string& name) const;

    // The active mission is won: it is marked completed, what that earns follows (its
    // group completed, the next region opened after a region's last mission) and the tree
    // is saved.
    void CompleteActiveMission();

    // Reads SavedLevelDataJson into the tree, then what its completed missions earn (a
    // save from before regions opened in turn opens them too). An unreadable text changes nothing and is
    // kept in a file beside prefs.json (with a warning); stored entries the tree has no
    // record for are ignored.
    void ParseAllLevels();

protected:
    void OnSingletonCreate() override;

private:
    void FirstRunInitialisation();
    void FollowCompletions();
    void ShowRegion(Maps* map);
    size_t RegionCount() const;

    Maps* _activeMap = nullptr;
    MissionGroups* _missionGroup = nullptr;
    Missions* _mission = nullptr;
    Signal<Maps*> MapChanged;
    Signal<MissionGroups*> MissionGroupChanged;
    Signal<Missions*> MissionChanged;
};
