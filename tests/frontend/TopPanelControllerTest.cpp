/*
 * Checks the top panel's balance labels, its settings and more buttons, and above all what its
 * back button closes and opens. The fixture saves balances, then builds one scripts object with
 * the screen state, both counters and a UI manager whose templates are the windows back may bring
 * up. Tests set the current screen or create a window, press back, and count windows by root name.
 * Closing is checked through IsDestroying without waiting for a frame, and counts are compared
 * with a baseline where a window may already be up.
 */
#include "FrontEndFixture.h"
#include "campaign/AdventureManager.h"
#include "campaign/MapManager.h"
#include "core/CoinManager.h"
#include "core/DiamondManager.h"
#include "core/GlobalValue.h"
#include "frontend/ScreenManager.h"
#include "frontend/TopPanelController.h"
#include "frontend/UIManager.h"
#include "platform/input/Input.h"
#include "weapons/CharacterSelectionHandler.h"
#include "weapons/mu_Loadout.h"

namespace {

class TopPanelControllerTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        // Saved before the counters are added below, because a counter does not pick up a later
        // direct write: the labels are expected to start from 120 and 7.
        GlobalValue::SetTotalCash(120);
        GlobalValue::SetTotalGold(7);
        GameObject* scripts = GameObject::Create("MainScripts");
        screens = scripts->AddComponent<ScreenManager>();
        coins = scripts->AddComponent<CoinManager>();
        diamonds = scripts->AddComponent<DiamondManager>();
        auto ui = std::make_unique<UIManager>();
        ui->menuObj = MakeTemplate("WinMainMenu");
        ui->WeaponStoreObj = MakeTemplate("WinWeaponStore");
        scripts->AddComponent(std::move(ui));
        MakeTemplate("WinExit");
        MakeTemplate("WinSettings");
        MakeTemplate("WinMoreMenu");
    }

    // Builds a panel with its two labels and the three window templates. All are assigned before
    // AddComponent, and tests that press back straight away rely on that.
    TopPanelController* MakePanel() {
        GameObject* go = GameObject::Create("WinTopPanel");
        auto p = std::make_unique<TopPanelController>();
        p->txtCoins = GameObject::Create("Coins", &go->transform())->AddComponent<Text>();
        p->txtDiamonds = GameObject::Create("Diamonds", &go->transform())->AddComponent<Text>();
        p->winExit = engine.Template("WinExit");
        p->winSettings = engine.Template("WinSettings");
        p->winMoreMenu = engine.Template("WinMoreMenu");
        return static_cast<TopPanelController*>(go->AddComponent(std::move(p)));
    }

    ScreenManager* screens = nullptr;
    CoinManager* coins = nullptr;
    DiamondManager* diamonds = nullptr;
};

TEST_F(TopPanelControllerTest, LabelsShowTheBalancesAndFollowEveryChangeAtOnce) {
    TopPanelController* panel = MakePanel();
    Frame();
    EXPECT_EQ(panel->txtCoins->text, "120");
    EXPECT_EQ(panel->txtDiamonds->text, "7");
    // No frame runs between these changes and the checks, so the labels must be updated by the
    // counters' own notifications and not by polling.
    coins->SetCoin(95);
    diamonds->SetDiamond(3);
    EXPECT_EQ(panel->txtCoins->text, "95");
    EXPECT_EQ(panel->txtDiamonds->text, "3");
}

TEST_F(TopPanelControllerTest, ADirectPreferenceWriteShowsOnlyOnceTheCounterIsMadeAgain) {
    TopPanelController* panel = MakePanel();
    Frame();
    // Writes the saved total behind the counter's back. Nobody is notified, so the label keeps 120
    // even after another frame.
    GlobalValue::SetTotalCash(5000);
    Frame();
    EXPECT_EQ(panel->txtCoins->text, "120");
}

TEST_F(TopPanelControllerTest, ClosedPanelStopsListening) {
    TopPanelController* panel = MakePanel();
    Frame();
    // Taken before the panel goes, since panel must not be read once it is destroyed. A Ref tests
    // false when its object is gone, which is the last check here.
    Ref<Text> label = panel->txtCoins;
    panel->Dispose();
    Frame();
    coins->SetCoin(1);  // must not reach the destroyed panel
    EXPECT_FALSE(label);
}

TEST_F(TopPanelControllerTest, BackOnTheMenuSpawnsAnExitConfirmationEachTime) {
    TopPanelController* panel = MakePanel();
    screens->screens = Screens::Menu;
    panel->OnBackButtonClick();
    // The second press must neither reuse nor close the first confirmation, hence two windows.
    panel->OnBackButtonClick();
    EXPECT_EQ(Count("WinExit"), 2);
}

TEST_F(TopPanelControllerTest, TheBackKeyActsAsTheBackButtonOncePerPress) {
    MakePanel();
    Frame();
    screens->screens = Screens::Menu;
    auto hostFrame = [&] {  // as the host runs a frame: input before, edges cleared after
        Frame();
        Input::EndFrame();
    };
    Input::SetButton("Back", true);
    hostFrame();
    hostFrame();  // still held: no second press
    Input::SetButton("Back", false);
    // The frame that sees the release must not count as a press either, so the total stays at one.
    hostFrame();
    EXPECT_EQ(Count("WinExit"), 1);
}

TEST_F(TopPanelControllerTest, BackDoesNothingOnScreensWithoutARule) {
    TopPanelController* panel = MakePanel();
    for (Screens s : {Screens::Splash, Screens::Settings, Screens::Store, Screens::MissionGroups}) {
        screens->screens = s;
        panel->OnBackButtonClick();
    }
    // No frame has run yet, so the UI manager has not brought up its own menu and zero is the
    // right count for WinMainMenu too.
    for (const char* w : {"WinExit", "WinMainMenu", "WinWeaponStore"}) EXPECT_EQ(Count(w), 0) << w;
}

// Back from a window: which window closes and which one opens in its place.
TEST_F(TopPanelControllerTest, BackClosesTheCurrentWindowAndOpensTheOneBeforeIt) {
    struct Case {
        Screens screen;
        const char* open;    // the current window (root name)
        const char* closes;  // expected closed ("" = none)
        const char* opens;   // window expected spawned
    };
    // WeaponCategory appears twice because the screen alone does not settle the step: with the
    // same screen value, back must close whichever of the two windows is open.
    const Case cases[] = {
        {Screens::Adventure, "WinAdventure", "WinAdventure", "WinMainMenu"},
        {Screens::WeaponCategory, "WinCharacterSelection", "WinCharacterSelection", "WinMainMenu"},
        {Screens::WeaponCategory, "WinWeaponStore", "WinWeaponStore", "WinMainMenu"},
        {Screens::MapSelection, "WinMapSelection", "WinMapSelection", "WinWeaponStore"},
    };
    TopPanelController* panel = MakePanel();
    Frame();  // the UI manager brings its menu up first
    for (const Case& c : cases) {
        // Menus from earlier rows stay open, so only the difference counts. The first row finds
        // the UI manager's one menu and expects 2; the second finds 2 and expects 3.
        const int before = Count(c.opens);
        GameObject* window = GameObject::Create(c.open);
        const std::string open = c.open;
        if (open == "WinAdventure") window->AddComponent<AdventureManager>();
        if (open == "WinCharacterSelection") window->AddComponent<CharacterSelectionHandler>();
        if (open == "WinWeaponStore") window->AddComponent<mu_Loadout>();
        if (open == "WinMapSelection") window->AddComponent<MapManager>();
        // Set after the component is added, so the row's screen is the one in force whatever
        // adding the component did to it.
        screens->screens = c.screen;
        panel->OnBackButtonClick();
        EXPECT_TRUE(window->IsDestroying()) << c.open;
        EXPECT_EQ(Count(c.opens), before + 1) << c.open;
        // In the first row the adventure window has only just been marked for destruction, so this
        // also relies on Count leaving out objects that are being destroyed.
        EXPECT_EQ(Count("WinAdventure"), 0) << c.open;  // the store, never the adventure window
    }
}

// A second adventure window is turned away when created (one per type), yet it has
// registered its step too: back must act on the window that stays open.
TEST_F(TopPanelControllerTest, BackActsOnTheOpenWindowNotOnOneBeingClosed) {
    TopPanelController* panel = MakePanel();
    Frame();
    GameObject* open = GameObject::Create("WinAdventure");
    open->AddComponent<AdventureManager>();
    GameObject* second = GameObject::Create("WinAdventure");
    second->AddComponent<AdventureManager>();
    ASSERT_TRUE(second->IsDestroying());
    const int menus = Count("WinMainMenu");
    // This test never sets the screen itself, so what back does here has to follow from the two
    // windows having been created.
    panel->OnBackButtonClick();
    EXPECT_TRUE(open->IsDestroying());
    EXPECT_EQ(Count("WinMainMenu"), menus + 1);
}

TEST_F(TopPanelControllerTest, BackOnAWeaponListReturnsToTheCategories) {
    GameObject* store = GameObject::Create("WinWeaponStore");
    auto loadout = std::make_unique<mu_Loadout>();
    loadout->winWeaponsCategory = GameObject::Create("Categories", &store->transform());
    loadout->winWeaponList = GameObject::Create("List", &store->transform());
    // The unique_ptr has been moved from, so the returned pointer is the one to use from here on.
    auto* view = static_cast<mu_Loadout*>(store->AddComponent(std::move(loadout)));
    view->CanvasHandler(false);
    TopPanelController* panel = MakePanel();
    screens->screens = Screens::WeaponSelection;
    panel->OnBackButtonClick();
    EXPECT_TRUE(view->winWeaponsCategory->activeSelf());
    EXPECT_FALSE(view->winWeaponList->activeSelf());
    // Here back is a step inside the store: the panels swap, the screen returns to WeaponCategory
    // and the store window itself survives.
    EXPECT_EQ(screens->screens, Screens::WeaponCategory);
    EXPECT_FALSE(store->IsDestroying());
}

TEST_F(TopPanelControllerTest, SettingsAndMoreButtonsSpawnTheirWindows) {
    TopPanelController* panel = MakePanel();
    // Called by handler name, and the spawned windows are counted at once without a frame.
    EXPECT_TRUE(panel->CallHandler("OnSettingsClick", ""));
    EXPECT_TRUE(panel->CallHandler("OnMoreMenuClick", ""));
    EXPECT_EQ(Count("WinSettings"), 1);
    EXPECT_EQ(Count("WinMoreMenu"), 1);
}

}  // namespace
