/*
 * Builds a main menu for each test, presses its buttons or calls its handlers, and checks the
 * saved switches, the screen, the open windows and the opened links. SetUp registers the window
 * templates and the screen manager first, because the menus open windows from those templates.
 * Preferences set before the menu is built are the ones it starts from. Some effects are there as
 * soon as it is built and others only after Frame, and the tests pin down which.
 */
#include "FrontEndFixture.h"
#include "core/GlobalValue.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuController.h"
#include "frontend/UIManager.h"
#include "platform/services/Settings.h"

namespace {

class MenuControllerTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        Settings::Install(nlohmann::json::parse(R"({"packageId": "com.example.game", "links": {
            "shareLinkPrefix": "https://web.example/app?id=", "rateLinkPrefix": "https://store.example/app?id=",
            "moreGamesURL": "https://store.example/dev"}})"));
        GameObject* scripts = GameObject::Create("MainScripts");
        screens = scripts->AddComponent<ScreenManager>();
        // The two templates are set before the component is handed over, so it is never attached
        // without them. After the move the scripts object owns it and ui is empty.
        auto ui = std::make_unique<UIManager>();
        ui->WeaponStoreObj = MakeTemplate("WinWeaponStore");
        ui->winAdventure = MakeTemplate("WinAdventure");
        scripts->AddComponent(std::move(ui));
        MakeTemplate("WinExit");
        MakeTemplate("WinSettings");
    }

    // Fills every reference before attaching the component, since the tests click the buttons
    // right after this returns, some with no Frame in between. The buttons and the label are
    // children of the menu's object.
    MenuController* MakeMenu() {
        GameObject* go = GameObject::Create("WinMainMenu");
        auto m = std::make_unique<MenuController>();
        for (auto* ref :
             {&m->btnPlay, &m->btnShare, &m->btnRateUs, &m->btnMoreGames, &m->btnExit, &m->btnSettings})
            *ref = GameObject::Create("Button", &go->transform())->AddComponent<Button>();
        m->txtCoins = GameObject::Create("Coins", &go->transform())->AddComponent<Text>();
        m->winExit = engine.Template("WinExit");
        m->winSettings = engine.Template("WinSettings");
        return static_cast<MenuController*>(go->AddComponent(std::move(m)));
    }

    ScreenManager* screens = nullptr;
};

TEST_F(MenuControllerTest, FirstRunSwitchesMusicOnOnlyWhenNothingElseDidTheFirstRunYet) {
    MakeMenu();
    EXPECT_EQ(GlobalValue::FirstRun(), 1);
    EXPECT_EQ(GlobalValue::MusicHandler(), 1);

    Preferences::Store() = PreferenceStore();  // a fresh install again
    GlobalValue::SetFirstRun(1);               // the campaign navigator's first run came first
    // FirstRun is already 1 this time, so the menu leaves the music switch at the 0 an empty store
    // gives.
    MakeMenu();
    EXPECT_EQ(GlobalValue::MusicHandler(), 0);
}

TEST_F(MenuControllerTest, CoinLabelShowsTheTotalWhenTheMenuOpened) {
    GlobalValue::SetTotalCash(250);
    MenuController* menu = MakeMenu();
    // Changed before the first frame. The label still says 250, so its text is taken while the
    // menu is built and is not refreshed by the frame.
    GlobalValue::SetTotalCash(900);
    Frame();
    EXPECT_EQ(menu->txtCoins->text, "250");
}

TEST_F(MenuControllerTest, BeforeItsFirstFrameTheMenuRestoresTimeAndSetsTheScreen) {
    Time::SetTimeScale(0.03f);
    MakeMenu();
    // Still Splash after the build, so the change to Menu below must come from the frame.
    EXPECT_EQ(screens->screens, Screens::Splash);
    Frame();
    EXPECT_EQ(screens->screens, Screens::Menu);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(MenuControllerTest, PlayClosesTheMenuAndOpensTheStoreInTheSameClick) {
    MenuController* menu = MakeMenu();
    Frame();
    menu->btnPlay->Click();
    // There is no Frame after the click: the store must be open and the menu gone by the time
    // Click returns. Don't use menu after this point.
    EXPECT_EQ(Count("WinWeaponStore"), 1);
    EXPECT_EQ(Count("WinMainMenu"), 0);
}

TEST_F(MenuControllerTest, ExitAndSettingsOpenOverTheMenu) {
    MenuController* menu = MakeMenu();
    menu->btnExit->Click();
    menu->btnSettings->Click();
    EXPECT_EQ(Count("WinExit"), 1);
    EXPECT_EQ(Count("WinSettings"), 1);
    EXPECT_EQ(Count("WinMainMenu"), 1);
}

TEST_F(MenuControllerTest, ShareRateAndMoreGamesUseTheDeploymentsLinks) {
    MenuController* menu = MakeMenu();
    menu->btnShare->Click();
    menu->btnRateUs->Click();
    menu->btnMoreGames->Click();
    // Sharing shows up in the log, the other two in the list of opened links, in click order. The
    // package id is appended to the share and rate prefixes, while the more-games address is used
    // whole.
    EXPECT_TRUE(log.Contains(std::string("Share: ") + MenuController::kShareTitle +
                             ": https://web.example/app?id=com.example.game"));
    EXPECT_EQ(OpenedLinks(), (std::vector<std::string>{"https://store.example/app?id=com.example.game",
                                                       "https://store.example/dev"}));
}

TEST_F(MenuControllerTest, TemplateBoundMenuOpensTheAdventureOrTheStoreAndCloses) {
    struct Case {
        const char* handler;
        const char* window;
    };
    for (Case c : {Case{"OnAdventureClick", "WinAdventure"}, Case{"OnWeaponStoreClick", "WinWeaponStore"}}) {
        auto* menu = GameObject::Create("WinMainMenu")->AddComponent<Game::MainMenu>();
        Frame();
        EXPECT_EQ(screens->screens, Screens::Menu);
        EXPECT_TRUE(menu->CallHandler(c.handler, ""));
        EXPECT_EQ(Count(c.window), 1) << c.handler;
        // This menu is given a frame to close, unlike the Play button's menu, which must be gone
        // within the click.
        Frame();
        EXPECT_EQ(Count("WinMainMenu"), 0) << c.handler;
        // Put back so that the second round's check for Menu can't pass on the value left by the
        // first.
        screens->screens = Screens::Splash;
    }
}

}  // namespace
