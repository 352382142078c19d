/*
 * Creation settles the first-run values, fills the coin label, binds the buttons and starts the
 * music; OnStart later resets time and records the screen. After that the click handlers take
 * over. Share, rate and more games hand over to platform services, exit and settings spawn a
 * window while the menu stays, and play opens the weapon store and disposes of the menu. The same
 * click methods can be reached through the listeners bound in code and by name through the handler
 * table.
 */
#include "frontend/MenuController.h"

#include "ads/AdMobManager.h"
#include "core/GlobalValue.h"
#include "frontend/UIManager.h"
#include "platform/engine/CommonHandlers.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/services/Services.h"
#include "platform/services/StoreLinks.h"

SNIPER_COMPONENT(MenuController)

MenuController::MenuController() : moreGamesURL(StoreLinks::MoreGamesURL()) {}

void MenuController::Fields(FieldVisitor& v) {
    // Keeps the base's dontDestroy among the visited fields.
    Singleton<MenuController>::Fields(v);
    v.Field("winSettings", winSettings);
    v.Field("winExit", winExit);
    v.Field("btnPlay", btnPlay);
    v.Field("btnShare", btnShare);
    v.Field("btnRateUs", btnRateUs);
    v.Field("btnMoreGames", btnMoreGames);
    v.Field("btnExit", btnExit);
    v.Field("btnSettings", btnSettings);
    v.Field("txtCoins", txtCoins);
    // The constructor has already filled this from StoreLinks, so that address stands unless an
    // authored value replaces it.
    v.Field("moreGamesURL", moreGamesURL);
    v.Field("nextSceneName", nextSceneName);
}

// The Singleton base also calls this for a newcomer it is about to destroy, so the steps here must
// tolerate running again while another menu is live.
void MenuController::OnSingletonCreate() {
    // A stored 0 means the step has not run yet. Writing 1 makes later menus skip the block, so a
    // MusicHandler value saved afterwards is not overwritten.
    if (GlobalValue::FirstRun() == 0) {
        GlobalValue::SetFirstRun(1);
        GlobalValue::SetMusicHandler(1);
    }
    // Read once: rewards credited while the menu is open do not show here.
    if (txtCoins) txtCoins->text = std::to_string(GlobalValue::TotalCash());
    BindButtons();
    soundManager = FindObjectOfType<SoundManager>();
    if (soundManager) soundManager->StartMusic(soundManager->defaultSounds.bgMenuMusic, true);
}

void MenuController::BindButtons() {
    // Unset buttons are skipped, so a template may leave some out. The listener copies the handler
    // pointer because bind's parameter is gone by the time a click arrives.
    auto bind = [this](const Ref<Button>& button, void (MenuController::*handler)()) {
        if (button) button->AddListener(this, [this, handler] { (this->*handler)(); });
    };
    bind(btnPlay, &MenuController::PlayClick);
    bind(btnShare, &MenuController::ShareClick);
    bind(btnRateUs, &MenuController::RateUsClick);
    bind(btnMoreGames, &MenuController::MoreGamesClick);
    bind(btnExit, &MenuController::ExitClick);
    bind(btnSettings, &MenuController::SettingsClick);
}

void MenuController::OnStart() {
    // Returning from a paused mission must never leave the front end frozen.
    Time::SetTimeScale(1);
    screenManager = ScreenManager::Instance();
    screenManager->screens = Screens::Menu;
}

const HandlerTable& MenuController::Handlers() {
    // Templates bind to these strings. A button bound in code needs no entry here, but a template
    // binding does.
    static const HandlerTable table({CommonHandlers::Dispose<MenuController>(), CommonHandlers::TimeScale()},
                                    {
                                        {"PlayClick", &MenuController::PlayClick},
                                        {"ShareClick", &MenuController::ShareClick},
                                        {"RateUsClick", &MenuController::RateUsClick},
                                        {"MoreGamesClick", &MenuController::MoreGamesClick},
                                        {"ExitClick", &MenuController::ExitClick},
                                        {"SettingsClick", &MenuController::SettingsClick},
                                    });
    return table;
}

void MenuController::ClickSound() {
    // The sound manager was looked up at creation and may be absent, so the handlers can call this
    // without checking for it.
    if (soundManager) soundManager->PlayDefaultSound(soundManager->defaultSounds.buttonClickSound);
}

void MenuController::PlayClick() {
    ClickSound();
    AdMobManager* ads = AdMobManager::Instance();
    ads->HideAdMobBanner();
    ads->ShowInterstitial();
    UIManager::Instance()->InitWeaponStore();
    // Must stay last: it destroys the object this handler runs on, after the ads are dealt with
    // and the store has been requested.
    Dispose();
}

void MenuController::ShareClick() {
    ClickSound();
    Services::Share(kShareTitle, StoreLinks::SharePage());
}

void MenuController::RateUsClick() {
    ClickSound();
    Services::OpenURL(StoreLinks::RatePage());
}

void MenuController::MoreGamesClick() {
    ClickSound();
    // Uses the authored field, unlike share and rate, which ask StoreLinks at each click.
    Services::OpenURL(moreGamesURL);
}

void MenuController::ExitClick() {
    ClickSound();
    // Without a template the click only makes its sound, and the menu stays open either way.
    if (winExit) GameObject::Spawn(*winExit);
}

void MenuController::SettingsClick() {
    AdMobManager* ads = AdMobManager::Instance();
    ads->ShowAdMobRectangle();
    ads->ChangeBannerPosition(AdPosition::TopLeft);
    ads->ShowInterstitial();
    ClickSound();
    // Only the window depends on the template; the ad calls above run even when it is unset.
    if (winSettings) GameObject::Spawn(*winSettings);
}

void MenuController::Dispose() { GameObject::Destroy(gameObject()); }
