#include "gameplay/GameManager.h"

#include "ads/AdMobManager.h"
#include "audio/SoundManager.h"
#include "campaign/EventHandlerMaps.h"
#include "core/GlobalValue.h"
#include "frontend/ScreenManager.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PauseManager.h"
#include "gameplay/TutorialManager.h"
#include "platform/anim/Animator.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/math/Math.h"
#include "platform/services/Services.h"
#include "platform/services/StoreLinks.h"
#include "shooting/ShootBullet.h"

SNIPER_COMPONENT(GameManager)

void GameManager::Fields(FieldVisitor& v) {
    Singleton<GameManager>::Fields(v);
    v.Field("levelIndex", levelIndex);
    v.Field("player", player);
    v.Field("winControls", winControls);
    v.Field("winMain", winMain);
    v.Field("winInstructions", winInstructions);
    v.Field("winPause", winPause);
    v.Field("winVictory", winVictory);
    v.Field("winLevelComplete", winLevelComplete);
    v.Field("winDefeat", winDefeat);
    v.Field("txtDefeatCause", txtDefeatCause);
    v.Field("winLevelFail", winLevelFail);
    v.Field("pnWait", pnWait);
    v.Field("winRateUs", winRateUs);
    v.Field("missionTxt", missionTxt);
    v.Field("cutSceneStorage", cutSceneStorage);
    v.Field("lerpCam", lerpCam);
    v.Field("lerpSpeed", lerpSpeed);
    v.Field("lerpCamTarget", lerpCamTarget);
    v.Field("tutorial", tutorial);
    v.Field("stars", stars);
    v.Field("hand", hand);
    v.Field("btnSubmit", btnSubmit);
    v.Field("starCount", starCount);
    v.Field("waveImages", waveImages);
    v.Field("waveGlowImages", waveGlowImages);
    v.Field("txtWave", txtWave);
    v.Field("txtTargetEnemy", txtTargetEnemy);
    v.Field("audioVictory", audioVictory);
}

const HandlerTable& GameManager::Handlers() {
    static const HandlerTable table{
        {"StartGame", &GameManager::StartGame},         {"BtnPause", &GameManager::BtnPause},
        {"ShowVictory", &GameManager::ShowVictory},     {"LevelComplete", &GameManager::LevelComplete},
        {"ShowDefeat", &GameManager::ShowDefeat},       {"GameOver", &GameManager::GameOver},
        {"FadeScreen", &GameManager::FadeScreen},       {"RateNo", &GameManager::RateNo},
        {"RateStarClick", &GameManager::RateStarClick}, {"SubmitRating", &GameManager::SubmitRating},
        {"BtnRateGame", &GameManager::BtnRateGame},     {"OtherGameAd", &GameManager::OtherGameAd},
    };
    return table;
}

// --- Preparing the mission ---

void GameManager::OnSingletonCreate() {
    AdMobManager::Instance()->HideAdMobBanner();
    SoundManager* sounds = SoundManager::Instance();
    soundManager = sounds;
    sounds->StartMusic(sounds->defaultSounds.bgGamePlayMusic, true);
    FindManagers();
    if (levelMngr && levelMngr->ActiveMission()) levelIndex = levelMngr->ActiveMission()->Id;
    SpawnMissionContent();
    ListenForPlayerDeath();
}

void GameManager::FindManagers() {
    ScreenManager* screens = FindObjectOfType<ScreenManager>();
    screenMngr = screens;
    levelMngr = screens ? screens->gameObject()->GetComponent<EventHandlerMaps>() : nullptr;
    if (!levelMngr)
        Log::Warning(
            "GameManager: no campaign navigator (EventHandlerMaps beside the ScreenManager) is loaded; "
            "the mission has no content. Start the game from the \"Menu\" scene.");
}

// Ids are list positions, so the active nodes index the campaign tree directly.
void GameManager::SpawnMissionContent() {
    if (!levelMngr || !levelMngr->mapsData || !levelMngr->ActiveMap() || !levelMngr->ActiveMissionGroup())
        return;
    const int32_t mapId = levelMngr->ActiveMap()->Id;
    const int32_t groupId = levelMngr->ActiveMissionGroup()->Id;
    const MissionGroups* found = levelMngr->mapsData->Group(mapId, groupId);
    if (!found) {
        Log::Warning("GameManager: the active region " + std::to_string(mapId) + " / group " +
                     std::to_string(groupId) + " is not in the campaign tree; no mission content spawned");
        return;
    }
    const MissionGroups& group = *found;
    if (!group.missionsTemplate) {
        Log::Warning("GameManager: mission group \"" + group.name + "\" has no missionsTemplate");
        return;
    }
    GameObject::Spawn(*group.missionsTemplate);
}

// The framework calls the death listeners once, when the player's hit points run out.
void GameManager::ListenForPlayerDeath() {
    if (!player) return;
    playerBody_ = player->GetComponentInChildren<PlayerCharacter>(true);
    if (playerBody_) playerBody_->deathEvent.Add(this, [this] { ShowDefeat(); });
    defeatCause_.Watch(playerBody_.Get(), this);
}

void GameManager::OnStart() {
    Time::SetTimeScale(1);
    AdMobManager::Instance()->ShowAdMobBanner();
    SetShown(winMain, false);
    SetShown(winControls, false);
    SetShown(winInstructions, true);
    if (missionTxt && levelMngr && levelMngr->ActiveMission())
        missionTxt->text = levelMngr->ActiveMission()->missionObjective;
}

void GameManager::OnUpdate() {
    if (isStartLerpCam) FlyIntroCamera();
    if (controls_.off()) GiveControlsBackAfterPause();
}

// The pause window closes by destroying itself; once it is gone, and while no outcome is
// up, the player plays on.
void GameManager::GiveControlsBackAfterPause() {
    if (!pauseWindow_ && outcome_ == Outcome::None) controls_.On(playerBody_.Get());
}

// Each frame closes a share of the remaining way; on arrival the scene freezes under the
// instructions panel until its start button is pressed.
void GameManager::FlyIntroCamera() {
    if (!lerpCam || !lerpCamTarget) return;
    Transform& cam = lerpCam->transform();
    const Transform& target = lerpCamTarget->transform();
    const float t = Math::Clamp01(lerpSpeed * Time::deltaTime());
    cam.SetPositionAndRotation(cam.position() + (target.position() - cam.position()) * t,
                               Math::Lerp(cam.rotation(), target.rotation(), t));
    if (Math::Distance(cam.position(), target.position()) <= kArrivalDistance) {
        isStartLerpCam = false;
        Time::SetTimeScale(0);
    }
}

void GameManager::OfferTutorial() {
    if (TutorialDue()) tutorial->SetActive(true);
}

bool GameManager::TutorialDue() const {
    if (!tutorial || GlobalValue::TutorialDone() == 1 || !levelMngr) return false;
    const Maps* map = levelMngr->ActiveMap();
    const MissionGroups* group = levelMngr->ActiveMissionGroup();
    const Missions* mission = levelMngr->ActiveMission();
    return map && group && mission && map->Id == 0 && group->Id == 0 && mission->Id == 0;
}

// The director comes with the mission content; without content there is nothing to start.
void GameManager::StartGame() {
    if (auto* director = FindObjectOfType<LevelManager>())
        director->StartGame();
    else
        Log::Warning(
            "GameManager: no LevelManager is loaded (the mission group's content was not spawned); "
            "StartGame does nothing.");
}

// The bullet camera holds the game frozen and sets the time scale back when it lands: a
// pause opened over it would fight it for the time scale. One pause window at a time.
// The tutorial's briefing holds the mission still itself and gives the controls back
// when it ends, so no pause opens over it either.
void GameManager::BtnPause() {
    if (const ShootBullet* bullet = ShootBullet::ins.Get(); bullet && bullet->frozen()) return;
    if (const auto* lesson = tutorial ? tutorial->GetComponent<TutorialManager>() : nullptr;
        lesson && lesson->isActiveAndEnabled() && lesson->briefing())
        return;
    if (!winPause || pauseWindow_) return;
    pauseWindow_ = GameObject::Spawn(*winPause);
    controls_.Off(playerBody_.Get());
}

// The scene runs on slowly behind the pause window, so an outcome can come while it is
// open: the outcome's panel replaces it, and the player's controls stay off from now on.
// The tutorial's hints have nothing left to teach.
void GameManager::EndPlay() {
    controls_.Off(playerBody_.Get());
    SetShown(tutorial, false);
    if (pauseWindow_)
        if (auto* pause = pauseWindow_->GetComponent<PauseManager>()) pause->Dispose();
}

// --- Victory ---

void GameManager::ShowVictory() {
    if (outcome_ == Outcome::Defeat) return;
    outcome_ = Outcome::Victory;
    EndPlay();
    isComplete = true;
    SetShown(winVictory, true);
}

void GameManager::LevelComplete() {
    Log::Info(std::string("isComplete: ") + (isComplete ? "True" : "False"));
    if (!isComplete) return;
    Log::Info("Level Up");
    isComplete = false;
    FadeScreen();
    SetShown(winControls, false);
    if (GlobalValue::GameRated() != 1 && levelIndex % 3 == 1)
        SetShown(winRateUs, true);
    else
        RateNo();
}

void GameManager::RateNo() {
    SetShown(winRateUs, false);
    if (winLevelComplete) GameObject::Spawn(*winLevelComplete);
}

// --- Rate-the-game prompt ---

// Stars shown by an earlier, higher click stay shown.
void GameManager::RateStarClick(int32_t val) {
    starCount = val;
    for (int32_t i = 0; i < val && i < static_cast<int32_t>(stars.size()); ++i) SetShown(stars[i], true);
    SetShown(hand, false);
    SetShown(btnSubmit, true);
}

void GameManager::SubmitRating() {
    GlobalValue::SetGameRated(1);
    if (starCount < 4)
        RateNo();
    else
        BtnRateGame();
}

void GameManager::BtnRateGame() {
    Services::OpenURL(StoreLinks::RatePage());
    GlobalValue::SetGameRated(1);
    RateNo();
}

void GameManager::OtherGameAd(const std::string& gameUrl) { Services::OpenURL(gameUrl); }

// --- Defeat ---

void GameManager::ShowDefeat() {
    if (outcome_ == Outcome::Victory) return;
    outcome_ = Outcome::Defeat;
    EndPlay();
    isComplete = true;
    if (txtDefeatCause) txtDefeatCause->text = defeatCause_.Line();
    SetShown(winDefeat, true);
}

void GameManager::GameOver() {
    if (!isComplete) return;
    isComplete = false;
    FadeScreen();
    Log::Info("Level Fail");
    StartRoutine("ShowLevelFailLater", ShowLevelFailLater());
}

Routine GameManager::ShowLevelFailLater() {
    co_await Wait::Seconds(kLevelFailDelay);
    if (winLevelFail) GameObject::Spawn(*winLevelFail);
}

// The overlay is shown for the fade: an animator plays only while its object is active.
void GameManager::FadeScreen() {
    if (!pnWait) return;
    pnWait->SetActive(true);
    if (auto* animator = pnWait->GetComponent<Animator>()) animator->Play(kFadeState);
}

void GameManager::SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
