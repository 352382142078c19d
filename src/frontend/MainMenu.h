#pragma once
#include <string>

#include "audio/SoundManager.h"
#include "core/Singleton.h"
#include "frontend/ScreenManager.h"
#include "platform/engine/GameObject.h"

namespace Game {

// The main menu whose handlers the window template binds to its buttons: the
// adventure window, the weapon store, the events window, cross-promotion links and the
// mode button that leaves the front end for another flow's first scene.
// Before its first frame it restores time, starts the menu music and sets the screen.
class MainMenu : public Singleton<MainMenu> {
public:
    Ref<GameObject> winEvents;  // template of the events window
    // Click-sound objects kept for authors; no handler touches them.
    Ref<GameObject> SoundClick, ButtonClick, SelectClick;
    Ref<ScreenManager> screenManager;  // found before the first frame
    Ref<SoundManager> soundManager;    // found before the first frame

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    static const HandlerTable& Handlers();

    void OnAdventureClick();
    void OnWeaponStoreClick();
    void OnEventClick();
    // Leaves for the scene `sceneName` (the stand-alone levels' "CharacterSelection").
    void OnModeClick(const std::string& sceneName);
    void OtherGameAd(const std::string& gameUrl);
    void Dispose();
    // Sound hooks the template may bind; unlike the other windows' (ClickSounds) they do
    // nothing: every handler here plays the default click itself.
    void ButtonClickSound() {}
    void ButtonClickSimpleSound() {}
    void SelectClickSound() {}

private:
    void ClickSound();
};

}  // namespace Game
