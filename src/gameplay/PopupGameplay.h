#pragma once
#include <string>
#include <string_view>

#include "gameplay/Popup.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

class CoinManager;
class DiamondManager;
class EventHandlerMaps;
class SoundManager;
class ScreenManager;

// A generic in-mission popup that can stand in for the pause window or either result
// window. It shows an interstitial when it opens; one game second later the scene behind
// slows to 0.05. A level-up popup marks the active mission completed and saves at once
// (it pays no coins). Main menu and Next lead to "MainMenu", Replay to "Loading".
class PopupGameplay : public Component {
public:
    static constexpr const char* kMainScriptsTag = "MainScripts";
    static constexpr int32_t kVideoReward = 500;  // coins promised for a rewarded video

    Popup popup = Popup::Pause;
    // Authored labels that no step writes.
    Ref<Text> txtPauseTarget, txtPauseDetail, txtMissionScore, txtHeadshotScore, txtBodyScore, txtTotalScore;
    Ref<CoinManager> CoinMngr;
    Ref<DiamondManager> DiamondMngr;
    Ref<EventHandlerMaps> levelMngr;
    Ref<SoundManager> SoundMngr;
    Ref<ScreenManager> ScreenMngr;
    Ref<GameObject> mainScripts;  // the kept managers' object

    void Fields(FieldVisitor& v) override;
    static const HandlerTable& Handlers();
    void OnCreate() override;
    void OnStart() override;

    void BtnResume();
    void BtnMainMenu();
    void BtnNext();
    void BtnReplay();
    void BtnRate();
    // Offers the game's store page through the share sheet.
    void Share();
    void WatchVideo();
    void Dispose();

private:
    static GameObject* FindMainScripts();
    Routine LevelUp();
};
