/*
 * Walks the game's windows with simulated clicks and fixed frames, and at each stop compares the
 * rectangles of the visible buttons and texts with those of the ads then showing. Start brings the
 * game from the splash to the menu, Press and Play move on from there, and ExpectClearOfAds does
 * the comparing. The steps of a test build on one another, since a press needs the window that
 * earlier ones opened.
 */
#include "FrontEndFixture.h"
#include "gameplay/GameController.h"
#include "gameplay/GameManager.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"

namespace {

// The ads sit where the ad rules put them (a banner at the top centre, or at the top-left
// while a result, pause, settings or exit window is up, with the medium rectangle at the
// bottom-left); the windows of the shipped content are laid out around them. Walked
// through the real scenes and windows: no button and no text that is on screen sits
// under an ad that is on screen, on a 16:9 canvas, a wider one or a 4:3 one.
class AdPlacementTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        // A content folder that will not open is a fatal failure here, and GoogleTest then does
        // not run the test body.
        UseShippedContent();
    }

    // From the splash, as the game starts: the ads load meanwhile.
    void Start() {
        ASSERT_TRUE(engine.LoadScene("Splash"));
        // Nothing is pressed: the splash has to move on to the menu by itself within these 3.5
        // seconds of game time.
        Run(3.5f);
        ASSERT_EQ(engine.ActiveSceneName(), "Menu");
    }
    void Play(const std::string& scene) {
        ASSERT_TRUE(engine.LoadScene(scene));
        Run(1);
    }
    void Run(float seconds) {
        // Game time, not real waiting: the product is cut to a whole number of frames, so less
        // than one frame's worth of seconds runs none.
        for (int i = 0; i < static_cast<int>(seconds * Time::kFixedFramesPerSecond); ++i) Frame();
    }
    void Press(const char* path) {
        // A missing button fails the test inside Click, but that assertion returns from Click
        // alone, so the frames below and the rest of the walk still run.
        Click(path);
        Run(0.2f);
    }

    static std::string PathOf(const GameObject& go) {
        const Transform* parent = go.transform().parent();
        return parent ? PathOf(*parent->gameObject()) + "/" + go.name : go.name;
    }
    // Strict comparisons let rectangles touch: a button starting at x = 320 is clear of an ad
    // spanning 0 to 320, because 320 < 320 is false. A rectangle of zero size strictly inside the
    // other still counts as overlapping.
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    static bool OnScreen(const GameObject& go) {
        if (!go.activeInHierarchy()) return false;
        const Button* button = go.GetComponent<Button>();
        const Text* text = go.GetComponent<Text>();
        return (button && button->enabled()) || (text && text->enabled() && !text->text.empty());
    }

    // Every button and text on screen is clear of every banner on screen.
    void ExpectClearOfAds(const std::string& where) {
        // With no banner up the loops below would find nothing and pass, so an empty list has to
        // fail.
        ASSERT_FALSE(AdOverlay::Banners().empty()) << where << ": no ad on screen to check against";
        for (const Vec2& screen : {Vec2(1280, 720), Vec2(1680, 720), Vec2(800, 600)}) {
            const float width = RectLayout::CanvasSize(screen).x;
            for (const AdOverlay::Banner& ad : AdOverlay::Banners()) {
                // Laid out for the canvas that belongs to `screen`, as ReferenceRect is given the
                // same `screen` below; the two rectangles are comparable only while both follow
                // one size.
                const Rect adRect =
                    AdOverlay::BannerRect(ad.size, ad.position, RectLayout::CanvasSize(screen));
                engine.ForEachObject(
                    [&](GameObject& go) {
                        if (OnScreen(go) && Overlap(RectLayout::ReferenceRect(go, screen), adRect))
                            ADD_FAILURE() << where << ", canvas " << width << " wide: " << PathOf(go)
                                          << " is under the ad at " << adRect.x << "," << adRect.y;
                        return true;
                    },
                    false);
            }
        }
    }
};

TEST_F(AdPlacementTest, FrontEndWindowsKeepTheirControlsClearOfTheAds) {
    Start();
    ExpectClearOfAds("main menu");
    Press("WinMainMenu/Bottom/btnSettings");
    ExpectClearOfAds("settings");
    Press("WinSettings/Panel/btnBack");
    // On the main menu this button brings up the exit confirmation; pressed again after the
    // adventure window, it leads back to the main menu, where btnPlay is.
    Press("WinTopPanel/Bar/btnBack");
    ExpectClearOfAds("exit confirmation");
    Press("WinExit/Panel/btnNo");
    Press("WinMainMenu/btnAdventure");
    ExpectClearOfAds("adventure");
    Press("WinTopPanel/Bar/btnBack");
    Press("WinMainMenu/btnPlay");
    ExpectClearOfAds("weapon categories");
    Press("WinWeaponStore/WinWeaponsCategory/Categories/WeaponCatButton1");
    ExpectClearOfAds("weapon list");
    Press("WinWeaponStore/WinWeaponList/Actions/btnCustomization");
    ExpectClearOfAds("customization");
    Press("WinWeaponStore/btnNext");
    ExpectClearOfAds("character selection");
    Press("WinCharacterSelection/Panel/btnSelect");
    // Proves that the mission window is really there; otherwise the check could pass on whatever
    // was left on screen.
    ASSERT_NE(GameObject::Find("WinMapSelection/winMissions/btnPlay"), nullptr);
    ExpectClearOfAds("mission selection");
}

TEST_F(AdPlacementTest, MissionHudAndResultWindowsKeepTheirControlsClearOfTheAds) {
    Start();
    Play("GamePlay");
    ExpectClearOfAds("briefing");
    Press("WinInstructions/Panel/btnStart");
    ExpectClearOfAds("tutorial briefing");
    Press("Tutorial/Window/btnNext");
    Press("Tutorial/Window/btnNext");
    ExpectClearOfAds("mission HUD with the tutorial's hint");
    Press("WinObjective/btnPause");
    ExpectClearOfAds("pause");
    Press("WinPause/Panel/btnResume");
    ExpectClearOfAds("mission HUD after the pause");
    GameManager* game = FindObjectOfType<GameManager>();
    ASSERT_NE(game, nullptr);
    game->ShowVictory();
    Run(0.5f);
    ExpectClearOfAds("victory panel");
    // Has to be set before LevelComplete, which brings up the rating prompt for this mission;
    // answering it with RateNo then leads to the mission complete window.
    game->levelIndex = 1;  // a mission that asks for a rating first
    game->LevelComplete();
    Run(0.5f);
    ASSERT_TRUE(game->winRateUs->activeInHierarchy());
    ExpectClearOfAds("rating prompt");
    game->RateNo();
    Run(0.5f);
    ASSERT_NE(GameObject::Find("WinLevelComplete/Panel/btnHome"), nullptr);
    ExpectClearOfAds("mission complete window");

    Play("GamePlay");
    Press("WinInstructions/Panel/btnStart");
    // The scene has been loaded afresh, so the manager is looked up again rather than reached
    // through the pointer from the first load.
    game = FindObjectOfType<GameManager>();
    game->ShowDefeat();
    Run(0.5f);
    ExpectClearOfAds("defeat panel");
    game->GameOver();
    // The failure window comes up after the game's own delay; the extra half second gives it time
    // to appear before the check.
    Run(GameManager::kLevelFailDelay + 0.5f);
    ASSERT_NE(GameObject::Find("WinLevelFail/Panel/btnHome"), nullptr);
    ExpectClearOfAds("mission failed window");
}

TEST_F(AdPlacementTest, WaveLevelWindowsKeepTheirControlsClearOfTheAds) {
    Start();
    Press("WinMainMenu/btnWaveLevels");
    Run(1);
    Press("WinCharacterSelection/Panel/btnSelect");
    ASSERT_NE(GameObject::Find("WinLevelList/btnPlay"), nullptr);
    ExpectClearOfAds("level list");
    Play("WaveLevel");
    Run(2);
    ExpectClearOfAds("wave level HUD");
    Press("WinObjective/btnPause");
    ExpectClearOfAds("wave level pause");
    Press("WinPause/Panel/btnResume");
    GameController* controller = GameController::Instance.Get();
    ASSERT_NE(controller, nullptr);
    controller->MissionSuccess();
    Run(0.5f);
    ASSERT_NE(GameObject::Find("WinWaveComplete/Panel/btnReplay"), nullptr);
    ExpectClearOfAds("level cleared window");
    Play("WaveLevel");
    controller = GameController::Instance.Get();
    controller->SetIsComplete(true);
    controller->MissionFailed();
    Run(GameController::kFailWait + 0.5f);
    ASSERT_NE(GameObject::Find("WinWaveFail/Panel/btnVideo"), nullptr);
    ExpectClearOfAds("level failed window");
}

}  // namespace
