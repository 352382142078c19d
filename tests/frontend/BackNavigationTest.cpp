/*
 * Clicks through the shipped menu scene to a chosen window, goes back, and checks which windows
 * remain and which screen is current. Open loads the scene anew and presses a list of buttons in
 * order; Press lets two frames run after each click. Shown looks for an active object at a full
 * path, while Count takes a bare object name and leaves out objects being destroyed. The tests
 * combine the two to tell a hidden window from a closed one.
 */
#include <vector>

#include "FrontEndFixture.h"
#include "campaign/MapManager.h"
#include "frontend/ScreenManager.h"
#include "platform/input/Input.h"

namespace {

// The top panel's back button on the shipped "Menu" scene: each window is reached by the
// player's own road and hands in its back step, which the panel runs by the current screen.
class BackNavigationTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        UseShippedContent();
    }

    // A fresh front end (the kept managers stay), then the road's buttons in order.
    void Open(const std::vector<const char*>& road) {
        // Loading the scene again drops the windows of the previous road, so the cases of a table
        // do not build on each other.
        ASSERT_TRUE(engine.LoadScene("Menu"));
        Frames(3);  // the load, the top panel and menu spawned, the menu's first frame
        for (const char* path : road) Press(path);
    }
    void Press(const char* path) {
        Click(path);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    Screens Current() { return ScreenManager::Instance()->screens; }
    bool Shown(const char* path) {
        // False both for an object that does not exist and for one that is hidden, so it cannot
        // prove by itself that a window was closed.
        GameObject* go = GameObject::Find(path);
        return go && go->activeInHierarchy();
    }
};

TEST_F(BackNavigationTest, BackOnEachScreenDoesWhatThatWindowRegistered) {
    // One road and what back must do at its end. goneAfter is compared with object names by Count,
    // so a path with slashes would match nothing and the check would pass for no reason.
    struct Case {
        const char* what;
        std::vector<const char*> road;
        Screens screen;          // where the road ends
        const char* shownAfter;  // must be on screen after back
        const char* goneAfter;   // window that must be closed after back ("" = none)
        Screens screenAfter;
    };
    const char* store = "WinMainMenu/btnPlay";
    const char* category = "WinWeaponStore/WinWeaponsCategory/Categories/WeaponCatButton1";
    const char* toCharacters = "WinWeaponStore/btnNext";
    const char* select = "WinCharacterSelection/Panel/btnSelect";
    // Some rows differ from what the screen value suggests. The weapon list and the customization
    // live inside the store, so back leaves the store open and no closed window is named.
    // Customization has the same screen before and after, so the visible customization button is
    // the proof. Character selection still counts as WeaponCategory, yet back leads to the main
    // menu. From the mission selection, back goes to the store and passes over the character
    // window, also when the road came from the adventure.
    const Case cases[] = {
        {"main menu", {}, Screens::Menu, "WinExit/Panel/btnNo", "", Screens::Menu},
        {"adventure",
         {"WinMainMenu/btnAdventure"},
         Screens::Adventure,
         "WinMainMenu/btnPlay",
         "WinAdventure",
         Screens::Menu},
        {"weapon categories",
         {store},
         Screens::WeaponCategory,
         "WinMainMenu/btnPlay",
         "WinWeaponStore",
         Screens::Menu},
        {"weapon list",
         {store, category},
         Screens::WeaponSelection,
         "WinWeaponStore/WinWeaponsCategory/Categories/WeaponCatButton0",
         "",
         Screens::WeaponCategory},
        {"customization",
         {store, category, "WinWeaponStore/WinWeaponList/Actions/btnCustomization"},
         Screens::WeaponSelection,
         "WinWeaponStore/WinWeaponList/Actions/btnCustomization",
         "",
         Screens::WeaponSelection},
        {"character selection",
         {store, toCharacters},
         Screens::WeaponCategory,
         "WinMainMenu/btnPlay",
         "WinCharacterSelection",
         Screens::Menu},
        {"mission selection",
         {store, toCharacters, select},
         Screens::MapSelection,
         "WinWeaponStore/btnNext",
         "WinMapSelection",
         Screens::WeaponCategory},
        {"mission selection from the adventure",
         {"WinMainMenu/btnAdventure", "WinAdventure/btnNext"},
         Screens::MapSelection,
         "WinWeaponStore/btnNext",
         "WinMapSelection",
         Screens::WeaponCategory},
    };
    for (const Case& c : cases) {
        Open(c.road);
        // A road that ends elsewhere would make the checks after back meaningless, so the test
        // stops here.
        ASSERT_EQ(Current(), c.screen) << c.what;
        Press("WinTopPanel/Bar/btnBack");
        EXPECT_TRUE(Shown(c.shownAfter)) << c.what << ": " << c.shownAfter;
        if (*c.goneAfter) EXPECT_EQ(Count(c.goneAfter), 0) << c.what;
        EXPECT_EQ(Current(), c.screenAfter) << c.what;
        EXPECT_EQ(Count("WinAdventure"), 0) << c.what << ": back never opens the adventure window";
        // Back must neither lose the top panel nor spawn a second one.
        EXPECT_EQ(Count("WinTopPanel"), 1) << c.what;
    }
}

TEST_F(BackNavigationTest, OnTheCustomizationTheBackKeyClosesThePanelThenTheListThenTheStore) {
    Open({"WinMainMenu/btnPlay", "WinWeaponStore/WinWeaponsCategory/Categories/WeaponCatButton1",
          "WinWeaponStore/WinWeaponList/Actions/btnCustomization"});
    // One call is one key press: a frame sees it, EndFrame clears the edge, and two frames run
    // with the key released. Held over, a single press could close more than one level.
    const auto backKey = [&] {  // as the host runs frames: input before, edges cleared after
        Input::SetButton("Back", true);
        Frame();
        Input::EndFrame();
        Input::SetButton("Back", false);
        Frames(2);
    };
    backKey();
    EXPECT_FALSE(Shown("WinWeaponStore/WinCustomization"));
    // The list's own button is visible again, so the first press closed the customization alone
    // and not the list below it.
    EXPECT_TRUE(Shown("WinWeaponStore/WinWeaponList/Actions/btnCustomization"));
    backKey();
    EXPECT_TRUE(Shown("WinWeaponStore/WinWeaponsCategory/Categories/WeaponCatButton0"));
    backKey();
    EXPECT_EQ(Count("WinWeaponStore"), 0);
    EXPECT_TRUE(Shown("WinMainMenu/btnPlay"));
}

TEST_F(BackNavigationTest, AfterTheMissionSelectionPanelSwitchBackDoesNothing) {
    Open({"WinMainMenu/btnPlay", "WinWeaponStore/btnNext", "WinCharacterSelection/Panel/btnSelect"});
    // Switching the panel moves the current screen to MissionGroups. Back then has no effect: the
    // selection stays, and neither the store nor the main menu opens.
    FindObjectOfType<MapManager>()->PanelHandler(false);
    ASSERT_EQ(Current(), Screens::MissionGroups);
    Press("WinTopPanel/Bar/btnBack");
    EXPECT_EQ(Count("WinMapSelection"), 1);
    EXPECT_EQ(Count("WinWeaponStore"), 0);
    EXPECT_EQ(Count("WinMainMenu"), 0);
}

// The group buttons follow the navigator's group: the chosen one alone is framed, and
// choosing it again changes nothing.
TEST_F(BackNavigationTest, ChoosingAGroupFramesItsButtonAlone) {
    Open({"WinMainMenu/btnPlay", "WinWeaponStore/btnNext", "WinCharacterSelection/Panel/btnSelect"});
    const char* border0 = "WinMapSelection/winMaps/Groups/MissionGroup0/border";
    const char* border1 = "WinMapSelection/winMaps/Groups/MissionGroup1/border";
    EXPECT_TRUE(Shown(border0));
    EXPECT_FALSE(Shown(border1));
    // The second round presses the group that is already chosen; a button that toggled would lose
    // its frame there.
    for (int pressed = 0; pressed < 2; ++pressed) {
        Press("WinMapSelection/winMaps/Groups/MissionGroup1");
        EXPECT_FALSE(Shown(border0)) << pressed;
        EXPECT_TRUE(Shown(border1)) << pressed;
    }
}

TEST_F(BackNavigationTest, PlayLeavesTheFrontEndForTheLoadingWindowWithoutTheTopPanel) {
    Open({"WinMainMenu/btnPlay", "WinWeaponStore/btnNext", "WinCharacterSelection/Panel/btnSelect"});
    // Clicked directly because Press would run two frames, and the checks below are about the
    // state after one.
    GameObject::Find("WinMapSelection/winMissions/btnPlay")->GetComponent<Button>()->Click();
    Frame();
    EXPECT_EQ(Count("WinTopPanel"), 0);
    EXPECT_EQ(Count("WinMapSelection"), 0);
    EXPECT_TRUE(Shown("WinLoading/Bar"));
}

}  // namespace
