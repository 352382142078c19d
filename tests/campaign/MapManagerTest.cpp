/*
 * Runs the map selection window together with a real navigator. Buttons and handlers of the window
 * move the navigator's selection, and the navigator's events make the window refresh its texts,
 * locks, group buttons and Play button. The navigator therefore has to exist before the window is
 * switched on. Tests also change progress directly in the shared tree; that raises no event, so
 * they then step the selection to make the window read the new state.
 */
#include <gtest/gtest.h>

#include "CampaignFixture.h"
#include "campaign/MapManager.h"
#include "campaign/MissionGroupController.h"
#include "core/GlobalValue.h"
#include "frontend/Loading.h"
#include "frontend/TopPanelController.h"
#include "frontend/UIManager.h"

namespace {

class MapManagerTest : public CampaignTest {
protected:
    // The templates have to be registered before OpenWindow looks them up by name.
    void SetUp() override {
        CampaignTest::SetUp();
        engine.RegisterTemplate("GroupButton", [](GameObject& root) {
            auto* c = root.AddComponent<MissionGroupController>();
            root.AddComponent<Button>();
            GameObject* name = GameObject::Create("Name", &root.transform());
            c->txtName = name->AddComponent<Text>();
            c->imgMissionGroup = name->AddComponent<Image>();
            // The border is created visible and stays so until the window sets it; the test that
            // switches region relies on this.
            c->border = GameObject::Create("Border", &root.transform());
        });
        // The loading window closes the top panel itself; it loads nothing here.
        engine.RegisterTemplate("WinLoading",
                                [](GameObject& root) { root.AddComponent<Loading>()->SetEnabled(false); });
    }

    MapManager* OpenWindow(std::shared_ptr<MapsData> tree) {
        // The test shares the tree with the navigator, so progress can be changed while the window
        // is open.
        tree_ = tree;
        navigator = MakeNavigator(tree);
        GameObject* window = GameObject::Create("WinMapSelection");
        // Inactive until the fields are set, because the window fills its texts and builds its
        // group buttons from them when it starts.
        window->SetActive(false);
        MapManager* m = window->AddComponent<MapManager>();
        const auto button = [&](const char* name) {
            return GameObject::Create(name, &window->transform())->AddComponent<Button>();
        };
        const auto text = [&](const char* name) {
            return GameObject::Create(name, &window->transform())->AddComponent<Text>();
        };
        m->btnMapBack = button("btnMapBack");
        m->btnMapNext = button("btnMapNext");
        m->btnLevelBack = button("btnLevelBack");
        m->btnLevelNext = button("btnLevelNext");
        m->btnStart = button("btnPlay");
        m->txtMissionHeader = text("txtMissionHeader");
        m->txtMissionObjective = text("txtMissionObjective");
        m->txtRewardCoins = text("txtRewardCoins");
        m->MapSelect = text("MapSelect");
        m->lockedRegion = GameObject::Create("Locked", &window->transform());
        m->txtLocked = text("txtLocked");
        m->missionGroupParent = GameObject::Create("Groups", &window->transform());
        m->missionGroupTemplate = engine.Template("GroupButton");
        // Three places are enough, as no region in these tests has more than three groups.
        for (int i = 0; i < 3; ++i)
            m->missionGroupPosition.push_back(
                GameObject::Create("Pos" + std::to_string(i), &window->transform()));
        window->SetActive(true);
        // Runs the window's first frame, so that tests see it as a player would.
        engine.Step(Time::kFixedStep);
        return m;
    }

    bool Border(MapManager* m, size_t i) {
        return m->obj[i]->GetComponent<MissionGroupController>()->border->activeSelf();
    }

    std::shared_ptr<MapsData> tree_;
    EventHandlerMaps* navigator = nullptr;
};

// Region 0 and mission 0 are both first in their lists, so both back buttons are off and both next
// buttons on. The reward of mission 0 is 100 * (0 + 1) = 100.
TEST_F(MapManagerTest, OpensOnTheActiveRegionWithItsGroupHighlighted) {
    MapManager* m = OpenWindow(MakeTree({{2, 1}, {1}}));
    EXPECT_EQ(ScreenManager::Instance()->screens, Screens::MapSelection);
    EXPECT_EQ(m->MapSelect->text, "Authored region 0");
    EXPECT_EQ(m->txtMissionHeader->text, "Authored mission 0");
    EXPECT_EQ(m->txtMissionObjective->text, "Kill Zombies");
    EXPECT_EQ(m->txtRewardCoins->text, "100");
    EXPECT_FALSE(m->btnMapBack->interactable);
    // Enabled although region 1 is locked: the lock prevents playing there, not looking.
    EXPECT_TRUE(m->btnMapNext->interactable);
    EXPECT_FALSE(m->btnLevelBack->interactable);
    EXPECT_TRUE(m->btnLevelNext->interactable);
    ASSERT_EQ(m->obj.size(), 2u);
    EXPECT_EQ(m->obj[1]->name, "MissionGroup1");
    EXPECT_EQ(m->obj[1]->GetComponent<MissionGroupController>()->txtName->text, "Group 0.1");
    // The template leaves the scale alone, so the 0.7 is set by the window when it places the
    // button.
    EXPECT_FLOAT_EQ(m->obj[0]->transform().localScale().x, 0.7f);
    EXPECT_TRUE(Border(m, 0));
    EXPECT_FALSE(Border(m, 1));
}

// The only region is first and last at once, so there is no step forward.
TEST_F(MapManagerTest, SingleRegionHasNoNextRegion) {
    MapManager* m = OpenWindow(MakeTree({{1}}));
    EXPECT_FALSE(m->btnMapNext->interactable);
}

// Play needs an open region and, from mission 1 on, a completed mission before the selected one;
// mission 0 has none before it and needs the open region alone.
TEST_F(MapManagerTest, PlayFollowsThePreviousMissionAndTheRegionLock) {
    MapManager* m = OpenWindow(MakeTree({{3}, {2}}));
    m->NextMission();
    EXPECT_FALSE(m->btnStart->interactable) << "mission 0 is not completed";
    m->PreviousMission();
    EXPECT_TRUE(m->btnStart->interactable) << "mission 0 of the open region";
    // Set while mission 0 is selected; the step to mission 1 then makes the window check it again.
    tree_->maps[0].missionGroups[0].missions[0].Completed = true;
    m->NextMission();
    EXPECT_TRUE(m->btnStart->interactable);
    // This selects mission 0, which needs no earlier win, so the lock alone keeps Play disabled.
    m->NextMap();
    EXPECT_FALSE(m->btnStart->interactable) << "region 1 is locked";
    EXPECT_EQ(m->MapSelect->text, "Authored region 1");
    EXPECT_TRUE(m->btnMapBack->interactable);
}

// A locked region says so and names the win that opens it; an open one shows no lock.
TEST_F(MapManagerTest, ALockedRegionShowsItsLockAndWhatOpensIt) {
    auto tree = MakeTree({{1, 2}, {1}});
    // The last mission of the last group is the one whose win opens the next region. Its header is
    // used in the sentence; a mission without a header is shown by its name, as in the opening
    // test.
    tree->maps[0].missionGroups[1].missions[1].missionHeader = "Quarry 2: Rim";
    MapManager* m = OpenWindow(tree);
    EXPECT_FALSE(m->lockedRegion->activeSelf());
    m->NextMap();
    EXPECT_TRUE(m->lockedRegion->activeSelf());
    EXPECT_EQ(m->txtLocked->text, "Win Quarry 2: Rim in Authored region 0 to open Authored region 1.");
    m->PreviousMap();
    EXPECT_FALSE(m->lockedRegion->activeSelf());
    EXPECT_EQ(m->txtLocked->text, "");
    // Changed while region 0 is shown, so the next switch has to read the flag afresh instead of
    // keeping the earlier answer.
    tree->maps[1].unlock = true;
    m->NextMap();
    EXPECT_FALSE(m->lockedRegion->activeSelf());
    EXPECT_TRUE(m->btnStart->interactable);
}

TEST_F(MapManagerTest, CompletedMissionShowsItsReplayReward) {
    auto tree = MakeTree({{2}});
    MapManager* m = OpenWindow(tree);
    // Mission 1 pays 100 * 2 = 200 at first and 40 * 2 = 80 on replay, so 80 shows that the
    // completed mark was used. Mission 0 is still open and keeps its 100.
    tree->maps[0].missionGroups[0].missions[1].Completed = true;
    m->NextMission();
    EXPECT_EQ(m->txtRewardCoins->text, "80");
    m->PreviousMission();
    EXPECT_EQ(m->txtRewardCoins->text, "100");
}

TEST_F(MapManagerTest, GroupButtonsSwitchGroupAndBorder) {
    MapManager* m = OpenWindow(MakeTree({{2, 3}}));
    // The click goes to the navigator, whose event comes back to the window and moves the border.
    // Group 1 starts at mission 0 of 3, so the next button stays on.
    m->obj[1]->GetComponent<Button>()->Click();
    EXPECT_EQ(navigator->ActiveMissionGroup()->Id, 1);
    EXPECT_FALSE(Border(m, 0));
    EXPECT_TRUE(Border(m, 1));
    EXPECT_TRUE(m->btnLevelNext->interactable);
}

TEST_F(MapManagerTest, SwitchingRegionRebuildsButtonsWithNoneHighlighted) {
    MapManager* m = OpenWindow(MakeTree({{1, 1}, {1, 1, 1}}));
    m->NextMap();
    // The list holds the three buttons of region 1 as soon as the region changes, before any step.
    ASSERT_EQ(m->obj.size(), 3u);
    EXPECT_EQ(m->obj[2]->GetComponent<MissionGroupController>()->txtName->text, "Group 1.2");
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Border(m, i)) << "the template's own border state";
    // The two old buttons may stay in the container until a step has run; after it the count must
    // be 3, not 5.
    engine.Step(Time::kFixedStep);
    EXPECT_EQ(GameObject::Find("WinMapSelection/Groups")->transform().childCount(), 3u);
}

TEST_F(MapManagerTest, PanelSwitchSetsTheScreen) {
    MapManager* m = OpenWindow(MakeTree({{1}}));
    // The panels are attached after the window has opened, so it must look at these fields when
    // the handler is called.
    m->winMaps = GameObject::Create("winMaps", &m->transform());
    m->winMissions = GameObject::Create("winMissions", &m->transform());
    // The argument arrives as text: "false" shows the missions panel, "true" goes back to the
    // maps.
    m->CallHandler("PanelHandler", "false");
    EXPECT_EQ(ScreenManager::Instance()->screens, Screens::MissionGroups);
    EXPECT_FALSE(m->winMaps->activeSelf());
    EXPECT_TRUE(m->winMissions->activeSelf());
    m->CallHandler("PanelHandler", "true");
    EXPECT_EQ(ScreenManager::Instance()->screens, Screens::MapSelection);
}

TEST_F(MapManagerTest, PlayClosesTopPanelAndWindowAndOpensLoading) {
    MapManager* m = OpenWindow(MakeTree({{1}}));
    GameObject* scripts = GameObject::Create("UI");
    // Inactive until winLoading is set, so the manager does not start without its template.
    scripts->SetActive(false);
    scripts->AddComponent<UIManager>()->winLoading = engine.Template("WinLoading");
    scripts->SetActive(true);
    GameObject::Create("WinTopPanel")->AddComponent<TopPanelController>();
    m->btnStart->Click();
    // The closed windows are looked for after a step, once their destruction has taken effect.
    engine.Step(Time::kFixedStep);
    EXPECT_EQ(GameObject::Find("WinMapSelection"), nullptr);
    EXPECT_EQ(GameObject::Find("WinTopPanel"), nullptr);
    EXPECT_NE(GameObject::Find("WinLoading"), nullptr);
    EXPECT_NE(navigator->ActiveMission(), nullptr) << "the mission stays with the navigator";
}

TEST_F(MapManagerTest, ClosedWindowStopsListening) {
    MapManager* m = OpenWindow(MakeTree({{3}}));
    m->Dispose();
    // Completes the destruction, so the call below would reach a dead window if its handlers were
    // still registered.
    engine.Step(Time::kFixedStep);
    navigator->NextMission();  // must not reach the destroyed window
    // The navigator itself goes on working and moves from mission 0 to mission 1.
    EXPECT_EQ(navigator->ActiveMission()->Id, 1);
}

// The unnamed namespace keeps this type apart from the one of the same name in the navigator's
// tests, which has other members.
struct EmptyCase {
    const char* what;
    std::vector<std::vector<int>> shape;
};

// Built on the window fixture, so that the parameter shapes go through the same OpenWindow as the
// other tests.
class EmptyMissionSelectionTest : public MapManagerTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyMissionSelectionTest, PlayIsDisabledAndNothingBreaks) {
    MapManager* m = OpenWindow(MakeTree(GetParam().shape));
    EXPECT_FALSE(m->btnStart->interactable);
    EXPECT_FALSE(m->btnLevelNext->interactable);
    EXPECT_FALSE(m->btnLevelBack->interactable);
    m->NextMission();
    m->NextMap();
    // Called by name, this gets past the disabled button, so the handler itself has to stop when
    // there is no mission. Otherwise the window would close with nothing to load.
    m->CallHandler("OnPlayClick", "");
    engine.Step(Time::kFixedStep);
    EXPECT_NE(GameObject::Find("WinMapSelection"), nullptr) << "nothing to play: the window stays";
}

TEST_F(MapManagerTest, EmptyGroupChosenByItsButtonDisablesPlayUntilARealMissionReturns) {
    MapManager* m = OpenWindow(MakeTree({{3, 0}}));
    ASSERT_TRUE(m->btnStart->interactable);
    // A click selects the empty group as asked, whereas the navigator's start passes over such
    // groups. The active mission is then null and the window has to accept that.
    m->obj[1]->GetComponent<Button>()->Click();
    EXPECT_EQ(navigator->ActiveMission(), nullptr);
    EXPECT_FALSE(m->btnStart->interactable) << "an empty group has nothing to play";
    // Back in group 0 the selection is mission 0 again, so Play must be switched on anew and not
    // stay off after the empty group.
    m->obj[0]->GetComponent<Button>()->Click();
    EXPECT_TRUE(m->btnStart->interactable) << "mission 0 of the open region is playable again";
}

// From outside in, each shape lacks one more level: no region, a region with no group, a group
// with no mission.
INSTANTIATE_TEST_SUITE_P(Shapes, EmptyMissionSelectionTest,
                         ::testing::Values(EmptyCase{"no regions", {}}, EmptyCase{"no groups", {{}}},
                                           EmptyCase{"no missions", {{0}}}));

}  // namespace
