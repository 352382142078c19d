#include "gameplay/PopupGameplay.h"

#include "ads/AdMobManager.h"
#include "audio/SoundManager.h"
#include "campaign/EventHandlerMaps.h"
#include "core/CoinManager.h"
#include "core/DiamondManager.h"
#include "frontend/MenuController.h"
#include "frontend/ScreenManager.h"
#include "gameplay/MissionWindow.h"
#include "platform/engine/CommonHandlers.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/services/StoreLinks.h"

SNIPER_COMPONENT(PopupGameplay)

void PopupGameplay::Fields(FieldVisitor& v) {
    v.Field("popup", popup);
    v.Field("txtPauseTarget", txtPauseTarget);
    v.Field("txtPauseDetail", txtPauseDetail);
    v.Field("txtMissionScore", txtMissionScore);
    v.Field("txtHeadshotScore", txtHeadshotScore);
    v.Field("txtBodyScore", txtBodyScore);
    v.Field("txtTotalScore", txtTotalScore);
}

const HandlerTable& PopupGameplay::Handlers() {
    static const HandlerTable table({CommonHandlers::Dispose<PopupGameplay>()},
                                    {
                                        {"BtnResume", &PopupGameplay::BtnResume},
                                        {"BtnMainMenu", &PopupGameplay::BtnMainMenu},
                                        {"BtnNext", &PopupGameplay::BtnNext},
                                        {"BtnReplay", &PopupGameplay::BtnReplay},
                                        {"BtnRate", &PopupGameplay::BtnRate},
                                        {"Share", &PopupGameplay::Share},
                                        {"WatchVideo", &PopupGameplay::WatchVideo},
                                    });
    return table;
}

void PopupGameplay::OnCreate() {
    mainScripts = FindMainScripts();
    // Without the managers' object the references stay null. The popup still opens and slows the
    // scene, but a level-up then saves nothing.
    if (!mainScripts) return;
    levelMngr = mainScripts->GetComponent<EventHandlerMaps>();
    CoinMngr = mainScripts->GetComponent<CoinManager>();
    DiamondMngr = mainScripts->GetComponent<DiamondManager>();
    SoundMngr = mainScripts->GetComponent<SoundManager>();
    ScreenMngr = mainScripts->GetComponent<ScreenManager>();
}

// The managers' object is found by its tag; a front end that left it untagged still has
// it where the campaign navigator is.
GameObject* PopupGameplay::FindMainScripts() {
    // The tag is tried first, and the search by component type runs only when it finds nothing.
    // Null is returned when both fail.
    if (GameObject* tagged = GameObject::FindWithTag(kMainScriptsTag)) return tagged;
    EventHandlerMaps* navigator = FindObjectOfType<EventHandlerMaps>();
    return navigator ? navigator->gameObject() : nullptr;
}

void PopupGameplay::OnStart() {
    AdMobManager::Instance()->ShowInterstitial();
    // The role is read from authored data, so it can hold a number outside the enum, such as 3;
    // the default branch covers that.
    switch (popup) {
        case Popup::LevelUp:
            StartRoutine("LevelUp", LevelUp());
            break;
        case Popup::Pause:
        case Popup::LevelFail:
            StartRoutine("SlowDownScene", MissionWindow::SlowDownScene());
            break;
        default:  // an unknown role opens without slowing the scene
            break;
    }
}

Routine PopupGameplay::LevelUp() {
    if (levelMngr && levelMngr->mapsData) levelMngr->CompleteActiveMission();
    co_await Wait::Seconds(MissionWindow::kSlowDownDelay);
    Time::SetTimeScale(MissionWindow::kOpenTimeScale);
}

void PopupGameplay::BtnResume() {
    Time::SetTimeScale(1);
    Dispose();
}

void PopupGameplay::BtnMainMenu() {
    MissionWindow::LeaveFor("MainMenu");
    Dispose();
}

// Next shares the main menu's path: it selects no following mission here.
void PopupGameplay::BtnNext() { BtnMainMenu(); }

// Replay goes through the "Loading" scene instead of reloading the active one by name.
void PopupGameplay::BtnReplay() {
    MissionWindow::LeaveFor("Loading");
    Dispose();
}

void PopupGameplay::BtnRate() { Services::OpenURL(StoreLinks::RatePage()); }

void PopupGameplay::Share() { Services::Share(MenuController::kShareTitle, StoreLinks::SharePage()); }

void PopupGameplay::WatchVideo() {
    AdMobManager* ads = AdMobManager::Instance();
    // The reward's kind and amount are set on the ad manager before the video is requested, so
    // they are in place by the time it plays. The popup stays open, and no coins are added here.
    AdMobManager::isCash = true;
    ads->RewardAmount(kVideoReward);
    ads->ShowRewardedVideo();
}

void PopupGameplay::Dispose() { MissionWindow::Close(*this); }
