/*
 * Checks the campaign navigator: which region, group and mission it selects at start, what it
 * announces when the selection moves, and how progress is saved and read back. MakeNavigator runs
 * the whole start, so progress and the FirstRun flag must be written before it is called. Without
 * the flag the start resets the campaign; with it, progress from the save or from the tree itself
 * is kept. Events are recorded as text, which lets a test compare both their content and their
 * order.
 */
#include <gtest/gtest.h>

#include "CampaignFixture.h"
#include "core/GlobalValue.h"
#include "support/LogCapture.h"

namespace {

// Has no behaviour; it is the component that the registrations are made for.
class Listener : public Component {};

class EventHandlerMapsTest : public CampaignTest {
protected:
    // Records every event as "map <id>", "group <id>", "mission <id>" (or "none").
    void Listen(EventHandlerMaps* n) {
        // Registration comes after the navigator's start, so the list holds what the test causes
        // and not the initial selection.
        listener = GameObject::Create("Window")->AddComponent<Listener>();
        // Generic, so that one lambda serves the three node types. The handlers copy it, because
        // they are still called after Listen has returned.
        const auto id = [](auto* node) { return node ? std::to_string(node->Id) : std::string("none"); };
        n->AddMapChanged(listener, [this, id](Maps* m) { events.push_back("map " + id(m)); });
        n->AddMissionGroupChanged(listener,
                                  [this, id](MissionGroups* g) { events.push_back("group " + id(g)); });
        // This id alone is kept, since the removal test takes away just the mission handler.
        missionListener =
            n->AddMissionChanged(listener, [this, id](Missions* m) { events.push_back("mission " + id(m)); });
    }

    Listener* listener = nullptr;
    ListenerId missionListener = 0;
    std::vector<std::string> events;
};

// FirstRun is not set here, so the start takes the reset path: it sets the flag, turns both sound
// switches on, opens region 0 alone and saves the result at once.
TEST_F(EventHandlerMapsTest, FreshInstallResetsSavesAndActivatesTheFirstMission) {
    auto tree = MakeTree({{2}, {1}});
    EventHandlerMaps* n = MakeNavigator(tree);
    EXPECT_EQ(GlobalValue::FirstRun(), 1);
    EXPECT_EQ(GlobalValue::MusicHandler(), 1);
    EXPECT_EQ(GlobalValue::SoundHandler(), 1);
    EXPECT_EQ(GlobalValue::SaveMapData(), tree->ProgressText());
    EXPECT_TRUE(tree->maps[0].unlock);
    EXPECT_FALSE(tree->maps[1].unlock);
    EXPECT_EQ(n->ActiveMap(), &tree->maps[0]);
    EXPECT_EQ(n->ActiveMissionGroup(), &tree->maps[0].missionGroups[0]);
    EXPECT_EQ(n->ActiveMission(), &tree->maps[0].missionGroups[0].missions[0]);
}

TEST_F(EventHandlerMapsTest, LaterRunReadsTheSaveAndPicksTheFirstIncompleteMission) {
    auto first = MakeTree({{3, 2}});
    // Reset first, so the progress marked below is added to the state of a fresh campaign.
    first->ResetData();
    for (Missions& m : first->maps[0].missionGroups[0].missions) m.Completed = true;
    first->maps[0].missionGroups[1].missions[0].Completed = true;
    first->SaveGame();
    // No navigator has run yet to set the flag. Left unset, it would make the start below reset
    // the progress just saved.
    GlobalValue::SetFirstRun(1);

    // A new tree of the same shape has no completed missions of its own, so the marks that lead to
    // group 1, mission 1 must come from the save.
    auto tree = MakeTree({{3, 2}});
    EventHandlerMaps* n = MakeNavigator(tree);
    EXPECT_EQ(n->ActiveMissionGroup(), &tree->maps[0].missionGroups[1]);
    EXPECT_EQ(n->ActiveMission(), &tree->maps[0].missionGroups[1].missions[1]);
    EXPECT_EQ(tree->maps[0].name, "Authored region 0") << "names are not saved";
}

// A group counts as done when its last mission is completed. Here missions 0 and 1 of group 0 are
// open and mission 2 is done, so the answer is group 1. No save is written, so the marks set on
// the tree stand.
TEST_F(EventHandlerMapsTest, GroupWithLastMissionCompletedIsSkippedEvenWithEarlierOnesOpen) {
    auto tree = MakeTree({{3, 3}});
    tree->maps[0].missionGroups[0].missions[2].Completed = true;
    GlobalValue::SetFirstRun(1);
    EventHandlerMaps* n = MakeNavigator(tree);
    EXPECT_EQ(n->GetFirstIncompleteMissionGroup(&tree->maps[0]), &tree->maps[0].missionGroups[1]);
}

// With nothing left to do the selection falls back to the last group and its last mission instead
// of to null, so a finished campaign can still be replayed.
TEST_F(EventHandlerMapsTest, EverythingCompletedActivatesTheLastGroupAndMission) {
    auto tree = MakeTree({{2, 2}});
    GlobalValue::SetFirstRun(1);
    for (MissionGroups& g : tree->maps[0].missionGroups)
        for (Missions& m : g.missions) m.Completed = true;
    EventHandlerMaps* n = MakeNavigator(tree);
    EXPECT_EQ(n->ActiveMissionGroup(), &tree->maps[0].missionGroups[1]);
    EXPECT_EQ(n->ActiveMission(), &tree->maps[0].missionGroups[1].missions[1]);
}

// The four calls produce six events although the selection stays where it is. A setter that
// skipped equal values would break this check.
TEST_F(EventHandlerMapsTest, EveryWriteNotifiesEvenWhenUnchanged) {
    EventHandlerMaps* n = MakeNavigator(MakeTree({{2}}));
    Listen(n);
    n->SetActiveMission(n->ActiveMission());
    n->SetActiveMap(n->ActiveMap());
    n->OnMissionGroupChanged();
    n->UpdateSelectedMission();
    EXPECT_EQ(events,
              (std::vector<std::string>{"mission 0", "map 0", "group 0", "map 0", "group 0", "mission 0"}));
}

TEST_F(EventHandlerMapsTest, RemovedListenerHearsNothing) {
    EventHandlerMaps* n = MakeNavigator(MakeTree({{2}}));
    Listen(n);
    EXPECT_TRUE(n->RemoveMissionChanged(missionListener));
    // The id is spent after the first removal, so a second attempt reports false.
    EXPECT_FALSE(n->RemoveMissionChanged(missionListener));
    // The map and group handlers are still registered, so the empty list also shows that a step
    // within a group announces neither of them.
    n->NextMission();
    EXPECT_TRUE(events.empty());
}

TEST_F(EventHandlerMapsTest, SteppingStopsAtTheEndsWithoutEvents) {
    auto tree = MakeTree({{3}, {2}});
    EventHandlerMaps* n = MakeNavigator(tree);
    Listen(n);
    n->PreviousMap();
    n->PreviousMission();
    EXPECT_TRUE(events.empty());
    n->NextMission();
    n->NextMission();
    // Three missions have the indexes 0 to 2: two steps reach 2, and this third one must neither
    // wrap round nor announce anything.
    n->NextMission();  // the last mission: nothing
    EXPECT_EQ(events, (std::vector<std::string>{"mission 1", "mission 2"}));
    events.clear();
    // Region 1 is still locked, but it can be browsed. Changing region selects a group and a
    // mission as well, hence three events.
    n->NextMap();
    n->NextMap();  // the last region: nothing
    EXPECT_EQ(events, (std::vector<std::string>{"map 1", "group 0", "mission 0"}));
    events.clear();
    // Going back selects the first incomplete mission again, which is mission 0, and not mission 2
    // where the region was left.
    n->PreviousMap();
    EXPECT_EQ(events, (std::vector<std::string>{"map 0", "group 0", "mission 0"}));
}

TEST_F(EventHandlerMapsTest, ChangeMissionGroupToTheActiveOneDoesNothing) {
    auto tree = MakeTree({{2, 2}});
    // With mission 0 of group 1 done, switching to that group has to land on mission 1, the first
    // one still open.
    tree->maps[0].missionGroups[1].missions[0].Completed = true;
    GlobalValue::SetFirstRun(1);
    EventHandlerMaps* n = MakeNavigator(tree);
    Listen(n);
    n->ChangeMissionGroup(0);
    EXPECT_TRUE(events.empty());
    n->ChangeMissionGroup(1);
    EXPECT_EQ(events, (std::vector<std::string>{"group 1", "mission 1"}));
    events.clear();
    n->ChangeMissionGroup(7);  // no such group: nothing changes
    EXPECT_TRUE(events.empty());
    // CallHandler takes the method by name and its argument as text, so "0" stands for group 0.
    EXPECT_TRUE(n->CallHandler("ChangeMissionGroup", "0"));
    EXPECT_EQ(events, (std::vector<std::string>{"group 0", "mission 0"}));
}

// Both lookups return null when nothing matches. A name has to match in full, so the bare prefix
// "Authored region" finds nothing.
TEST_F(EventHandlerMapsTest, LookupsByIdAndName) {
    auto tree = MakeTree({{1}, {1}});
    EventHandlerMaps* n = MakeNavigator(tree);
    EXPECT_EQ(n->GetMapWithId(1), &tree->maps[1]);
    EXPECT_EQ(n->GetMapWithId(2), nullptr);
    EXPECT_EQ(n->GetMapWithName("Authored region 1"), &tree->maps[1]);  // the first run keeps names
    EXPECT_EQ(n->GetMapWithName("Authored region"), nullptr);
}

// Winning a region's last mission opens the next region, saved at once; the next start
// shows it as the first incomplete region.
TEST_F(EventHandlerMapsTest, WinningARegionsLastMissionOpensTheNextAndSavesIt) {
    auto tree = MakeTree({{2}, {1}});
    EventHandlerMaps* n = MakeNavigator(tree);
    n->CompleteActiveMission();
    EXPECT_FALSE(tree->maps[1].unlock) << "not the region's last mission";
    n->NextMission();
    // Created after the first win, so the message can only come from the second.
    LogCapture log;
    n->CompleteActiveMission();
    EXPECT_TRUE(tree->maps[1].unlock);
    EXPECT_TRUE(log.Contains("Region \"Authored region 1\" is open"));
    EXPECT_EQ(GlobalValue::SaveMapData(), tree->ProgressText());
    // Pins the form of the save: the entry of region 1 follows the closing brackets of region 0
    // and begins with its unlock flag.
    EXPECT_NE(GlobalValue::SaveMapData().find("]} ]}, {\"unlock\":\"true\""), std::string::npos)
        << GlobalValue::SaveMapData();

    // The first navigator has already set FirstRun, so this start reads the save. The fresh tree
    // has region 1 locked until then.
    auto later = MakeTree({{2}, {1}});
    EventHandlerMaps* next = MakeNavigator(later);
    EXPECT_TRUE(later->maps[1].unlock);
    EXPECT_EQ(next->ActiveMap(), &later->maps[1]);
    EXPECT_EQ(next->ActiveMission(), &later->maps[1].missionGroups[0].missions[0]);
}

// A save whose region before is won but whose next region was never opened (the rule is
// newer than the save) opens it as it is read.
TEST_F(EventHandlerMapsTest, ASaveWithTheRegionBeforeWonOpensTheNextRegion) {
    auto first = MakeTree({{1, 1}, {1}, {1}});
    first->ResetData();
    // The groups of region 0 have one mission each, so marking index 0 wins the whole region.
    for (MissionGroups& g : first->maps[0].missionGroups) g.missions[0].Completed = true;
    first->SaveGame();
    GlobalValue::SetFirstRun(1);

    auto tree = MakeTree({{1, 1}, {1}, {1}});
    EventHandlerMaps* n = MakeNavigator(tree);
    EXPECT_TRUE(tree->maps[1].unlock);
    // Region 1 was opened but not won, so the opening stops there and does not run on to region 2.
    EXPECT_FALSE(tree->maps[2].unlock);
    EXPECT_EQ(n->ActiveMap(), &tree->maps[1]);
}

// hasMap tells whether a region should be active: a region without groups or missions can still be
// selected, while a tree without regions has none to select.
struct EmptyCase {
    const char* what;
    std::vector<std::vector<int>> shape;
    bool hasMap;
};

class EmptyCampaignTest : public EventHandlerMapsTest, public ::testing::WithParamInterface<EmptyCase> {};

// Stepping and switching group have no mission to start from here, so each call has to return
// without following a null node.
TEST_P(EmptyCampaignTest, NoActiveNodeAndSteppingIsSafe) {
    auto tree = MakeTree(GetParam().shape);
    EventHandlerMaps* n = MakeNavigator(tree);
    EXPECT_EQ(n->ActiveMap() != nullptr, GetParam().hasMap);
    EXPECT_EQ(n->ActiveMission(), nullptr);
    n->NextMission();
    n->PreviousMission();
    n->NextMap();
    n->PreviousMap();
    n->ChangeMissionGroup(0);
    EXPECT_EQ(n->ActiveMission(), nullptr);
}

// The braces nest as regions, groups, mission counts: {} has no region, {{}} one region with no
// groups, {{0}} one region whose single group has 0 missions.
INSTANTIATE_TEST_SUITE_P(Shapes, EmptyCampaignTest,
                         ::testing::Values(EmptyCase{"no regions", {}, false},
                                           EmptyCase{"a region without groups", {{}}, true},
                                           EmptyCase{"a group without missions", {{0}}, true}));

// The flag is set even with a null tree, so the start runs to its end and does not break off at
// the missing data.
TEST_F(EventHandlerMapsTest, NoCampaignAssetMeansAnEmptyCampaign) {
    EventHandlerMaps* n = MakeNavigator(nullptr);
    EXPECT_EQ(n->ActiveMap(), nullptr);
    n->NextMap();
    EXPECT_EQ(GlobalValue::FirstRun(), 1);
}

// Group 0 has no last mission that could be completed, yet it must not be chosen at start, or
// there would be no active mission although group 1 has two.
TEST_F(EventHandlerMapsTest, EmptyGroupIsPassedOverForTheNextOne) {
    auto tree = MakeTree({{0, 2}});
    EventHandlerMaps* n = MakeNavigator(tree);
    EXPECT_EQ(n->ActiveMissionGroup(), &tree->maps[0].missionGroups[1]);
    EXPECT_EQ(n->ActiveMission(), &tree->maps[0].missionGroups[1].missions[0]);
}

}  // namespace
