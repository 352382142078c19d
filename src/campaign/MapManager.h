#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/EventHandlerMaps.h"
#include "core/Singleton.h"
#include "frontend/ScreenManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The mission selection window (template "WinMapSelection"): the active region's name,
// one button per mission group of that region, and the active mission's title,
// objective and reward, with arrows through regions and missions and a Play button.
// It mirrors the navigator (EventHandlerMaps on the ScreenManager's object) through its
// change events for as long as it exists.
//
// Play is enabled by the arrows only (it keeps its authored state until one is pressed):
// in an unlocked region, on the first mission or one whose predecessor is completed.
// With no active mission (an empty campaign, region or group, however it was reached)
// Play and the mission arrows are disabled; the next real mission computes Play afresh.
//
// Object paths in the spawned window, for scripts:
//   WinMapSelection/winMaps/MapSelect                  region name (Text)
//   WinMapSelection/winMaps/btnMapBack                 previous region
//   WinMapSelection/winMaps/btnMapNext                 next region
//   WinMapSelection/winMaps/Groups/MissionGroup<i>     group button i (0, 1, 2, ...)
//   WinMapSelection/winMaps/Locked                     shown over a locked region
//   WinMapSelection/winMaps/Locked/Card/txtLocked      what opens it (Text)
//   WinMapSelection/winMissions/txtMissionHeader       mission title (Text)
//   WinMapSelection/winMissions/txtMissionObjective    who comes, in how many waves (Text)
//   WinMapSelection/winMissions/Reward/txtRewardCoins  reward (Text)
//   WinMapSelection/winMissions/btnLevelBack           previous mission
//   WinMapSelection/winMissions/btnLevelNext           next mission
//   WinMapSelection/winMissions/btnPlay                Play
class MapManager : public Singleton<MapManager> {
public:
    static constexpr float kMissionGroupScale = 0.7f;

    Ref<GameObject> winMaps, winMissions;  // map view and mission view
    Ref<GameObject> missionGroupParent;    // where group buttons are placed
    Ref<GameObject> missionGroupTemplate;  // a group button (with MissionGroupController)
    // Placement points by group index; a point's RectLayout placement is copied too.
    std::vector<Ref<GameObject>> missionGroupPosition;
    Ref<Button> btnMapBack, btnMapNext, btnLevelBack, btnLevelNext, btnStart;
    Ref<Text> txtMissionHeader, txtMissionObjective, txtRewardCoins, MapSelect;
    Ref<GameObject> lockedRegion;  // shown while the active region is locked
    Ref<Text> txtLocked;           // names the mission whose win opens it

    std::vector<Ref<GameObject>> obj;  // spawned group buttons, by group index
    Maps* ActiveMap_ = nullptr;
    MissionGroups* ActiveMissionGroup_ = nullptr;
    Missions* ActiveMission_ = nullptr;
    Ref<EventHandlerMaps> eventHandlerMaps;  // found when created
    Ref<ScreenManager> screenMngr;           // found when created

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnDestroy() override;
    static const HandlerTable& Handlers();

    void UpdateMap(Maps* map);
    void UpdateMissionGroup(MissionGroups* missionGroup);
    void UpdateMission(Missions* mission);
    void UpdateButtons();
    void SpawnMissionGroups();
    void ClearMissionGroups();
    // Hides every group button's border, then shows button val_'s (on every change of the
    // navigator's group).
    void BorderHandler(int32_t val_);
    void PlayButtonHandler();
    // true: the map view (screen MapSelection); false: the mission view (MissionGroups).
    void PanelHandler(bool val);

    void PreviousMap();
    void NextMap();
    void PreviousMission();
    void NextMission();
    // Opens the loading window (which closes the top panel) and closes this window.
    void OnPlayClick();
    void Dispose();

protected:
    void OnSingletonCreate() override;

private:
    void BindButtons();
    void SpawnMissionGroup(const MissionGroups& group, size_t i);
    void FollowPlayability();
    void ShowLock(const Maps* map);
    std::string LockReason(const Maps& map) const;
    static void SetInteractable(const Ref<Button>& button, bool on);

    bool playBlocked_ = false;  // Play was disabled for want of a mission
    ListenerId mapListener_ = 0, groupListener_ = 0, missionListener_ = 0;
};
