/*
 * Pays out a won mission and leads the player onward. OnCreate binds the buttons and caches the
 * scene's managers, which the payout and the navigation then use. OnStart shows the ads and starts
 * Payout, which pays, records the completion and later slows the scene. Next picks the following
 * mission through NextMission, and both ways out finish in Dispose.
 */
#include "gameplay/MissionSuccess.h"

#include <limits>

#include "ads/AdMobManager.h"
#include "audio/SoundManager.h"
#include "campaign/EventHandlerMaps.h"
#include "core/CoinManager.h"
#include "core/DiamondManager.h"
#include "core/StoreWallet.h"
#include "gameplay/MissionWindow.h"
#include "platform/engine/CommonHandlers.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/math/Math.h"
#include "platform/services/Services.h"
#include "platform/services/StoreLinks.h"

SNIPER_COMPONENT(MissionSuccess)

void MissionSuccess::Fields(FieldVisitor& v) {
    v.Field("btnHome", btnHome);
    v.Field("btnRate", btnRate);
    v.Field("btnNext", btnNext);
    v.Field("txtHeadshotScore", txtHeadshotScore);
    v.Field("txtMissionScore", txtMissionScore);
    v.Field("txtTotalScore", txtTotalScore);
    v.Field("headShot", headShot);
}

const HandlerTable& MissionSuccess::Handlers() {
    static const HandlerTable table({CommonHandlers::Dispose<MissionSuccess>()},
                                    {
                                        {"OnNextClick", &MissionSuccess::OnNextClick},
                                        {"OnHomeClick", &MissionSuccess::OnHomeClick},
                                        {"OnRateUsClick", &MissionSuccess::OnRateUsClick},
                                    });
    return table;
}

void MissionSuccess::OnCreate() {
    if (btnHome) btnHome->AddListener(this, [this] { OnHomeClick(); });
    if (btnRate) btnRate->AddListener(this, [this] { OnRateUsClick(); });
    if (btnNext) btnNext->AddListener(this, [this] { OnNextClick(); });
    // These lookups can come back empty, for instance when the scene is played without the
    // campaign tree, so ActiveMission tests levelMngr before using it.
    levelMngr = FindObjectOfType<EventHandlerMaps>();
    CoinMngr = FindObjectOfType<CoinManager>();
    DiamondMngr = FindObjectOfType<DiamondManager>();
    soundManager = SoundManager::Instance();
}

void MissionSuccess::OnStart() {
    MissionWindow::ShowOpeningAds();
    StartRoutine("Payout", Payout());
    soundManager->StartMusic(soundManager->defaultSounds.levelUpMusic, false);
}

// Everything is paid and saved at once; only the slow-down waits.
Routine MissionSuccess::Payout() {
    Missions* mission = ActiveMission();
    // Without an active mission the reward counts as 0 and only the head-shot bonus is paid, 100
    // by default.
    const int32_t missionScore = mission ? mission->rewardCash : 0;
    // A reward of 500 with a bonus of 100 gives 600; a sum beyond the int32_t range stops at the
    // limit instead of wrapping to a negative payout.
    const int32_t total = Math::SaturatingAdd(missionScore, headShot);
    if (txtMissionScore) txtMissionScore->text = std::to_string(missionScore);
    if (txtHeadshotScore) txtHeadshotScore->text = std::to_string(headShot);
    if (txtTotalScore) txtTotalScore->text = std::to_string(total);
    // Without a counter in the scene the reward still reaches the saved balance.
    StoreWallet::Earn(CoinMngr.Get(), total);
    // A non-null mission also proves that levelMngr is set, since ActiveMission returns null
    // without it.
    if (mission) levelMngr->CompleteActiveMission();
    co_await Wait::Seconds(MissionWindow::kSlowDownDelay);
    Time::SetTimeScale(MissionWindow::kOpenTimeScale);
}

void MissionSuccess::OnNextClick() {
    AdMobManager::Instance()->HideAdMobBanner();
    if (Missions* next = NextMission()) {
        // The new mission must be active before the reload, because the reloaded scene would
        // otherwise start the finished one again.
        levelMngr->SetActiveMission(next);
        Engine::Get().ReloadActiveScene();
    } else {
        Engine::Get().LoadScene("Menu");
    }
    // Closing comes last on both branches and returns the time scale to 1, so the next scene does
    // not inherit the slow-down.
    Dispose();
}

void MissionSuccess::OnHomeClick() {
    MissionWindow::LeaveFor("Menu");
    Dispose();
}

void MissionSuccess::OnRateUsClick() { Services::OpenURL(StoreLinks::RatePage()); }

void MissionSuccess::Dispose() { MissionWindow::Close(*this); }

// Null covers a scene without the campaign handler as well as a handler whose map data is not set.
Missions* MissionSuccess::ActiveMission() const {
    return levelMngr && levelMngr->mapsData ? levelMngr->ActiveMission() : nullptr;
}

// Ids are list positions in the campaign tree; a negative one has no next mission.
Missions* MissionSuccess::NextMission() const {
    const Missions* mission = ActiveMission();
    // The largest Id is refused because adding 1 to it would overflow. Otherwise mission 4 asks
    // for mission 5 of the same group, and a null answer sends OnNextClick to the menu.
    if (!mission || mission->Id < 0 || mission->Id == std::numeric_limits<int32_t>::max() ||
        !levelMngr->ActiveMap() || !levelMngr->ActiveMissionGroup())
        return nullptr;
    return levelMngr->mapsData->Mission(levelMngr->ActiveMap()->Id, levelMngr->ActiveMissionGroup()->Id,
                                        mission->Id + 1);
}
