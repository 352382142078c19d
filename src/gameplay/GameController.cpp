/*
 * Runs one level from its first wave to the window that ends it. OnStart picks the level, shows
 * its object and starts the CreateWave routine; each death then goes through OnEnemyDie, which
 * starts that routine again when a wave is cleared, until no wave is left and the same routine
 * presents victory. The static counters enemyCount and waveCount carry the progress between the
 * two. The static isComplete must be raised before ShowVictory or MissionFailed, since each does
 * nothing without it and lowers it when it acts. The panels call back by handler name to move on
 * to the rating prompt or the final windows.
 */
#include "gameplay/GameController.h"

#include "ads/AdMobManager.h"
#include "core/GlobalValue.h"
#include "gameplay/WaveRules.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/fps/NpcRegistry.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/prefs/Preferences.h"
#include "platform/services/Services.h"
#include "platform/services/StoreLinks.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

SNIPER_COMPONENT(GameController)

void GameController::Fields(FieldVisitor& v) {
    // Authored values only: what is worked out at run time, such as starCount, soundManager and
    // defeatCause, is not listed.
    v.Field("levels", levels);
    v.Field("currentLevel", currentLevel);
    v.Field("levelFromList", levelFromList);
    v.Field("player", player);
    v.Field("mainCam", mainCam);
    v.Field("lerpCam", lerpCam);
    v.Field("winControls", winControls);
    v.Field("winMain", winMain);
    v.Field("winPause", winPause);
    v.Field("winVictory", winVictory);
    v.Field("winMissionComplete", winMissionComplete);
    v.Field("winDefeat", winDefeat);
    v.Field("txtDefeatCause", txtDefeatCause);
    v.Field("winMissionFail", winMissionFail);
    v.Field("winRateUs", winRateUs);
    v.Field("waveImages", waveImages);
    v.Field("waveGlowImages", waveGlowImages);
    v.Field("btnPause", btnPause);
    v.Field("txtWave", txtWave);
    v.Field("txtTargetEnemy", txtTargetEnemy);
    v.Field("stars", stars);
    v.Field("hand", hand);
    v.Field("btnSubmit", btnSubmit);
    v.Field("audioVictory", audioVictory);
}

// Maps the names that scene events are bound to onto methods, so a name changed here must change
// in the scenes too. Flag entries take a bool.
const HandlerTable& GameController::Handlers() {
    static const HandlerTable table{
        {"OnEnemyDie", &GameController::OnEnemyDie},
        {"PauseClick", &GameController::PauseClick},
        HandlerTable::Flag("SetIsComplete", &GameController::SetIsComplete),
        {"ShowVictory", &GameController::ShowVictory},
        {"ShowLevelUp", &GameController::ShowLevelUp},
        {"MissionSuccess", &GameController::MissionSuccess},
        {"ShowDefeat", &GameController::ShowDefeat},
        {"MissionFailed", &GameController::MissionFailed},
        {"RateNo", &GameController::RateNo},
        {"RateYes", &GameController::RateYes},
        {"RateStarClick", &GameController::RateStarClick},
        {"SubmitRating", &GameController::SubmitRating},
        HandlerTable::Flag("DisableControls", &GameController::DisableControls),
        HandlerTable::Flag("DisableCameras", &GameController::DisableCameras),
        {"OnInstructionStartClick", &GameController::OnInstructionStartClick},
        {"InitPlayer", &GameController::InitPlayer},
    };
    return table;
}

// The pointer leads into `levels`, so the list must not be resized while someone holds it;
// CreateWave keeps it across its waits. Callers check for null.
const Levels* GameController::level() const {
    if (currentLevel < 0 || currentLevel >= static_cast<int32_t>(levels.size())) return nullptr;
    return &levels[static_cast<size_t>(currentLevel)];
}

// An index outside the list gives an empty text, and LevelPreview gives null, so a caller may ask
// without checking LevelCount first.
std::string GameController::LevelName(int32_t index) const {
    return index >= 0 && index < LevelCount() ? levels[static_cast<size_t>(index)].name : std::string();
}

std::string GameController::LevelDescription(int32_t index) const {
    return index >= 0 && index < LevelCount() ? levels[static_cast<size_t>(index)].description
                                              : std::string();
}

std::shared_ptr<Picture> GameController::LevelPreview(int32_t index) const {
    return index >= 0 && index < LevelCount() ? levels[static_cast<size_t>(index)].preview : nullptr;
}

void GameController::OnCreate() {
    Instance = this;
    AdMobManager* ads = AdMobManager::Instance();
    ads->LoadAdMobBanner();
    ads->LoadAdMobRectangle();
    soundManager = FindObjectOfType<SoundManager>();
    if (soundManager) soundManager->StartMusic(soundManager->defaultSounds.bgGamePlayMusic, true);
}

void GameController::OnStart() {
    // The time scale is global and could still be slowed or stopped from before, which would stall
    // the waits that count game time.
    Time::SetTimeScale(1);
    if (btnPause) btnPause->AddListener(this, [this] { PauseClick(); });
    // Has to come before level() is read below, because it may replace currentLevel.
    if (levelFromList) TakeLevelFromList();
    ListenForKills();
    // The counters are static and outlive this object, so a replay would otherwise begin at the
    // wave where the last run ended.
    enemyCount = 0;
    waveCount = 0;
    // Every level object goes off first, so whichever ones the scene left active, just the chosen
    // one is shown.
    for (const Levels& l : levels)
        if (l.levelObj) l.levelObj->SetActive(false);
    const Levels* lv = level();
    // By now the pause button and the kill listener are in place; OnEnemyDie looks the level up
    // again and ignores deaths when there is none.
    if (!lv) {
        Log::Warning("GameController on '" + gameObject()->name + "': currentLevel " +
                     std::to_string(currentLevel) + " names no level (there are " +
                     std::to_string(levels.size()) + "); no level is started. Set currentLevel to 0.." +
                     std::to_string(levels.size()) + " minus 1.");
        return;
    }
    if (lv->levelObj) lv->levelObj->SetActive(true);
    OnInstructionStartClick();
}

// A saved index the list cannot have written (a hand-edited save, a shorter list since)
// plays the first level rather than none.
void GameController::TakeLevelFromList() {
    const int32_t chosen = GlobalValue::CurrentLevel();
    if (chosen >= 0 && chosen < LevelCount()) {
        currentLevel = chosen;
        return;
    }
    Log::Warning("GameController on '" + gameObject()->name + "': the saved CurrentLevel " +
                 std::to_string(chosen) + " names no level (there are " + std::to_string(levels.size()) +
                 "); playing level 0");
    // With an empty list this still names no level, and OnStart then stops with its own warning.
    currentLevel = 0;
}

// Without a registry, kills arrive just through the bound OnEnemyDie handler. A scene should use
// one route, as a death reported by both is counted twice.
void GameController::ListenForKills() {
    if (NpcRegistry* registry = NpcRegistry::Find())
        registry->npcDied.Add(this, [this](CharacterDamage&) { OnEnemyDie(); });
}

void GameController::OpenNextLevel() {
    if (!levelFromList) return;
    const int32_t next = currentLevel + 1;
    // After the last level nothing is saved: with 3 levels, winning index 2 gives next = 3, so the
    // highlighted level stays as it was.
    if (next >= LevelCount()) return;
    Preferences::Store().SetInt(GlobalValue::LevelKey(next), 1);
    GlobalValue::SetCurrentLevel(next);
}

void GameController::OnInstructionStartClick() {
    StartRoutine("CreateWave", CreateWave(WaveRules::kFirstWaveDelay));
    InitPlayer();
    // The kill label counts toward the first wave from the start, never "0/0".
    if (const Levels* lv = level(); lv && !lv->waves.empty())
        WaveRules::ShowKills(txtTargetEnemy.Get(), 0, lv->waves.front());
}

// The player is switched on and watched even when no level is found; placing and arming need the
// level's data and come after that check.
void GameController::InitPlayer() {
    if (!player) return;
    player->SetActive(true);
    defeatCause.Watch(player->GetComponentInChildren<PlayerCharacter>(true), this);
    const Levels* lv = level();
    if (!lv) return;
    WaveRules::PlacePlayer(player.Get(), lv->levelStartPos.Get());
    ArmPlayer(*lv);
}

// Uses `player` unchecked, so the caller must have made sure it is set. A level value of 0 or less
// leaves the weapon's own setting.
void GameController::ArmPlayer(const Levels& lv) {
    std::vector<WeaponBehavior*> weapons;
    player->GetComponentsInChildren(weapons, true);
    for (WeaponBehavior* weapon : weapons) {
        if (weapon->magazineSize <= 0) continue;  // knives carry no rounds
        if (lv.playerAmmo > 0) weapon->ammo = lv.playerAmmo;
        if (lv.playerPenetration > 0) weapon->penetration = lv.playerPenetration;
    }
}

// Unlike the campaign's wave director, the coming wave keeps the state its level
// authored until it is released.
Routine GameController::CreateWave(float delay) {
    enemyCount = 0;
    co_await Wait::Seconds(WaveRules::kAnnounceWait);
    const Levels* lv = level();
    if (!lv) co_return;
    const int32_t count = static_cast<int32_t>(lv->waves.size());
    // Skipped once all waves are cleared: with 3 waves, waveCount 0 to 2 announces one, and 3
    // falls through to victory. A level with no waves goes straight to victory.
    if (waveCount < count) {
        WaveRules::ShowMarkers(waveImages, lv->waves.size());
        WaveRules::ShowKills(txtTargetEnemy.Get(), enemyCount, lv->waves[static_cast<size_t>(waveCount)]);
        // Taken before the wait, so the banner names the wave whose kill label was just shown.
        // Index 0 reads as wave 1.
        const int32_t number = waveCount + 1;
        co_await Wait::Seconds(delay);
        WaveRules::ShowBanner(txtWave.Get(), number);
        // waveCount is read afresh because deaths during the wait go through OnEnemyDie; the
        // second check keeps the index inside the list.
        if (waveCount < count) WaveRules::ShowEnemies(lv->waves[static_cast<size_t>(waveCount)], true);
    }
    if (waveCount != count) co_return;
    co_await Wait::Seconds(WaveRules::kVictoryWait);
    // Must be set before ShowVictory, which returns at once without it.
    isComplete = true;
    OpenNextLevel();
    WaveRules::PlayVictory(audioVictory, transform().position());
    ShowVictory();
}

void GameController::OnEnemyDie() {
    const Levels* lv = level();
    if (!lv) return;
    // A true result means the wave is over. The routine is started again even after the last wave,
    // since it is also what presents victory.
    if (WaveRules::CountKill(lv->waves, enemyCount, waveCount, txtTargetEnemy.Get(), waveGlowImages))
        StartRoutine("CreateWave", CreateWave(WaveRules::kNextWaveDelay));
}

void GameController::PauseClick() {
    if (winPause) GameObject::Spawn(*winPause);
}

void GameController::ShowVictory() {
    if (!isComplete) return;
    // Lowered on use, so a repeated call does not bring the panel up again.
    isComplete = false;
    if (winVictory) winVictory->SetActive(true);
}

void GameController::ShowLevelUp() { StartRoutine("ShowLevelUp", LevelUp()); }

Routine GameController::LevelUp() {
    co_await Wait::Seconds(kLevelUpWait);
    // currentLevel counts from 0, so indexes 1, 4 and 7 are the second, fifth and eighth levels.
    // Once the game is rated the prompt is passed over.
    if (GlobalValue::GameRated() != 1 && currentLevel % kRatePromptEvery == 1) {
        if (winRateUs) winRateUs->SetActive(true);
    } else {
        MissionSuccess();
    }
}

void GameController::MissionSuccess() {
    if (winMissionComplete) GameObject::Spawn(*winMissionComplete);
}

void GameController::ShowDefeat() {
    // Without a hit traced to an AI, this is the general line.
    if (txtDefeatCause) txtDefeatCause->text = defeatCause.Line();
    if (winDefeat) winDefeat->SetActive(true);
}

void GameController::MissionFailed() { StartRoutine("MissionFailed", Failed()); }

Routine GameController::Failed() {
    if (!isComplete) co_return;
    // Lowered before the wait, so a second MissionFailed during it ends without spawning another
    // window.
    isComplete = false;
    co_await Wait::Seconds(kFailWait);
    if (winMissionFail) GameObject::Spawn(*winMissionFail);
}

void GameController::RateYes() {
    AdMobManager::Instance()->LogEvent("Rate_Yes_button_GamePlayScreen");
    Services::OpenURL(StoreLinks::RatePage());
    MissionSuccess();
}

void GameController::RateStarClick(int32_t val) {
    starCount = val;
    // A negative value would turn into a huge count in the cast, so it becomes 0.
    const size_t shown = val > 0 ? static_cast<size_t>(val) : 0;
    WaveRules::ShowMarkers(stars, shown);
    if (hand) hand->SetActive(false);
    if (btnSubmit) btnSubmit->SetActive(true);
}

void GameController::SubmitRating() {
    // Saved before the stars are looked at, so a low rating also ends later prompts: 3 stars go on
    // to the completion window, 4 open the store page first.
    GlobalValue::SetGameRated(1);
    if (starCount < kGoodRating)
        MissionSuccess();
    else
        RateYes();
}

// `val` is the state to set: true shows the controls and enables the canvas, false takes both
// away.
void GameController::DisableControls(bool val) {
    if (winControls) winControls->SetActive(val);
    if (winMain) winMain->SetEnabled(val);
}

// True switches to lerpCam and false back to mainCam, so with both set just one of them is active.
void GameController::DisableCameras(bool val) {
    if (lerpCam) lerpCam->SetActive(val);
    if (mainCam) mainCam->SetActive(!val);
}
