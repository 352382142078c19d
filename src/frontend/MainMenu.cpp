#include "frontend/MainMenu.h"

#include "ads/AdMobManager.h"
#include "platform/engine/Engine.h"

#include "platform/ui/HandlerArgument.h"
#include "frontend/UIManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/services/Services.h"

namespace Game {

SNIPER_COMPONENT(MainMenu)

void MainMenu::Fields(FieldVisitor& v) {
    Singleton<MainMenu>::Fields(v);
    v.Field("winEvents", winEvents);
    v.Field("SoundClick", SoundClick);
    v.Field("ButtonClick", ButtonClick);
    v.Field("SelectClick", SelectClick);
}

void MainMenu::OnStart() {
    Time::SetTimeScale(1);
    soundManager = FindObjectOfType<SoundManager>();
    if (soundManager) soundManager->StartMusic(soundManager->defaultSounds.bgMenuMusic, true);
    screenManager = ScreenManager::Instance();
    screenManager->screens = Screens::Menu;
}

bool MainMenu::CallHandler(std::string_view handler, const std::string& argument) {
    if (handler == "OnAdventureClick")
        OnAdventureClick();
    else if (handler == "OnWeaponStoreClick")
        OnWeaponStoreClick();
    else if (handler == "OnEventClick")
        OnEventClick();
    else if (handler == "OnModeClick")
        OnModeClick(argument);
    else if (handler == "OtherGameAd")
        OtherGameAd(argument);
    else if (handler == "Dispose")
        Dispose();
    else if (handler == "ButtonClickSound")
        ButtonClickSound();
    else if (handler == "ButtonClickSimpleSound")
        ButtonClickSimpleSound();
    else if (handler == "SelectClickSound")
        SelectClickSound();
    else if (handler == "TimeScaleHandler") {
        float val = 1;
        if (HandlerArgument::Float(argument, val, *this, handler)) TimeScaleHandler(val);
    } else {
        return false;
    }
    return true;
}

// Every handler plays it; only a scene without a sound manager stays silent.
void MainMenu::ClickSound() {
    if (soundManager) soundManager->PlayDefaultSound(soundManager->defaultSounds.buttonClickSound);
}

void MainMenu::OnAdventureClick() {
    ClickSound();
    UIManager::Instance()->InitAdventure();
    Dispose();
}

void MainMenu::OnWeaponStoreClick() {
    ClickSound();
    UIManager::Instance()->InitWeaponStore();
    Dispose();
}

void MainMenu::OnEventClick() {
    ClickSound();
    if (winEvents) GameObject::Spawn(*winEvents);
}

void MainMenu::OnModeClick(const std::string& sceneName) {
    ClickSound();
    AdMobManager::Instance()->HideAdMobBanner();
    Engine::Get().LoadScene(sceneName);
}

void MainMenu::OtherGameAd(const std::string& gameUrl) { Services::OpenURL(gameUrl); }

void MainMenu::TimeScaleHandler(float val) { Time::SetTimeScale(val); }

void MainMenu::Dispose() { GameObject::Destroy(gameObject()); }

}  // namespace Game
