#pragma once
#include <string>

#include "audio/SoundManager.h"
#include "core/Singleton.h"
#include "frontend/ScreenManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The main menu that binds its own buttons: play (to the weapon store), share, rate,
// more games, exit and settings, and a coin label read once when the menu opens.
// When created it also does the small first-run step (FirstRun and MusicHandler) and
// starts the menu music; before its first frame it restores time and sets the screen.
class MenuController : public Singleton<MenuController> {
public:
    static constexpr const char* kShareTitle = "Hey, look what a fantastic game I found! Check it out";

    Ref<GameObject> winSettings;  // template of the settings window
    Ref<GameObject> winExit;      // template of the exit confirmation
    Ref<Button> btnPlay, btnShare, btnRateUs, btnMoreGames, btnExit, btnSettings;
    Ref<Text> txtCoins;
    std::string moreGamesURL;                        // defaults to the deployment's developer page
    SceneName nextSceneName = "CharacterSelection";  // kept for authors; nothing loads it
    Ref<ScreenManager> screenManager;                // found before the first frame
    Ref<SoundManager> soundManager;                  // found when created; absent = silent clicks

    MenuController();

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    static const HandlerTable& Handlers();

    void PlayClick();
    void ShareClick();
    void RateUsClick();
    void MoreGamesClick();
    void ExitClick();
    void SettingsClick();
    void Dispose();

protected:
    void OnSingletonCreate() override;

private:
    void BindButtons();
    void ClickSound();
};
