/*
 * OnStart resets time, starts the music and records the current screen; the click handlers do the
 * rest. Adventure and weapon store open through UIManager and replace this menu, the events window
 * is spawned while the menu stays, and the mode button loads another scene. The click sound
 * depends on the sound manager that OnStart looked up.
 */
#include "frontend/MainMenu.h"

#include "ads/AdMobManager.h"
#include "frontend/UIManager.h"
#include "platform/engine/CommonHandlers.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"

namespace Game {

SNIPER_COMPONENT(MainMenu)

void MainMenu::Fields(FieldVisitor& v) {
    // The base visits dontDestroy; without this call that authored setting would be skipped for
    // this menu.
    Singleton<MainMenu>::Fields(v);
    v.Field("winEvents", winEvents);
    v.Field("SoundClick", SoundClick);
    v.Field("ButtonClick", ButtonClick);
    v.Field("SelectClick", SelectClick);
}

void MainMenu::OnStart() {
    // A time scale changed by an earlier scene can carry over, so the menu sets normal speed
    // itself.
    Time::SetTimeScale(1);
    soundManager = FindObjectOfType<SoundManager>();
    // The lookup may find nothing, in which case the menu runs without music or clicks.
    if (soundManager) soundManager->StartMusic(soundManager->defaultSounds.bgMenuMusic, true);
    screenManager = ScreenManager::Instance();
    screenManager->screens = Screens::Menu;
}

const HandlerTable& MainMenu::Handlers() {
    // Templates bind to these strings, so a renamed method must keep its old entry. OnModeClick
    // and OtherGameAd take the authored string argument; the other entries listed here take none.
    static const HandlerTable table({CommonHandlers::Dispose<MainMenu>(), CommonHandlers::TimeScale()},
                                    {
                                        {"OnAdventureClick", &MainMenu::OnAdventureClick},
                                        {"OnWeaponStoreClick", &MainMenu::OnWeaponStoreClick},
                                        {"OnEventClick", &MainMenu::OnEventClick},
                                        {"OnModeClick", &MainMenu::OnModeClick},
                                        {"OtherGameAd", &MainMenu::OtherGameAd},
                                        {"ButtonClickSound", &MainMenu::ButtonClickSound},
                                        {"ButtonClickSimpleSound", &MainMenu::ButtonClickSimpleSound},
                                        {"SelectClickSound", &MainMenu::SelectClickSound},
                                    });
    return table;
}

// Every handler plays it; only a scene without a sound manager stays silent.
void MainMenu::ClickSound() {
    if (soundManager) soundManager->PlayDefaultSound(soundManager->defaultSounds.buttonClickSound);
}

void MainMenu::OnAdventureClick() {
    ClickSound();
    UIManager::Instance()->InitAdventure();
    // Comes last, once the new window has been requested, because it destroys the object this
    // handler belongs to.
    Dispose();
}

void MainMenu::OnWeaponStoreClick() {
    ClickSound();
    UIManager::Instance()->InitWeaponStore();
    Dispose();
}

void MainMenu::OnEventClick() {
    ClickSound();
    // The menu is not disposed here, unlike in the two handlers above. With no template set, the
    // click has no effect beyond its sound.
    if (winEvents) GameObject::Spawn(*winEvents);
}

void MainMenu::OnModeClick(const std::string& sceneName) {
    ClickSound();
    AdMobManager::Instance()->HideAdMobBanner();
    Engine::Get().LoadScene(sceneName);
}

void MainMenu::OtherGameAd(const std::string& gameUrl) { Services::OpenURL(gameUrl); }

void MainMenu::Dispose() { GameObject::Destroy(gameObject()); }

}  // namespace Game
