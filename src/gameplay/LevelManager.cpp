/*
 * Drives a campaign mission from start-up to victory. OnStart subscribes to deaths and to the
 * bullet camera, then defers StartUp, which copies the mission index and either calls StartGame at
 * once or hands over to the intro flight. StartGame brings up the HUD and player and launches the
 * first CreateWave routine; after that OnEnemyDie counts kills and launches the routine again each
 * time a wave is cleared. Both sides meet in the static waveCount: it picks the wave to show, and
 * once it equals the number of waves the routine ends in victory.
 */
#include "gameplay/LevelManager.h"

#include "gameplay/GameManager.h"
#include "gameplay/WaveRules.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/fps/NpcRegistry.h"
#include "shooting/ShootBullet.h"

SNIPER_COMPONENT(LevelManager)

namespace {
void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void LevelManager::Fields(FieldVisitor& v) {
    Singleton<LevelManager>::Fields(v);
    v.Field("levels", levels);
}

const HandlerTable& LevelManager::Handlers() {
    static const HandlerTable table{
        {"StartGame", &LevelManager::StartGame},
        {"OnEnemyDie", &LevelManager::OnEnemyDie},
        HandlerTable::Flag("SetIsComplete", &LevelManager::SetIsComplete),
        {"LevelCompleted", &LevelManager::LevelCompleted},
    };
    return table;
}

// The negative check has to come before the cast, which would turn -1 into a huge index. With
// three records, 0 to 2 give a record and 3 gives null. The pointer aims into levels, so it holds
// only while that vector is not resized.
const LevelsHandler* LevelManager::level() const {
    if (levelIndex < 0 || levelIndex >= static_cast<int32_t>(levels.size())) return nullptr;
    return &levels[static_cast<size_t>(levelIndex)];
}

std::string LevelManager::LevelName(int32_t index) const {
    return index >= 0 && index < LevelCount() ? levels[static_cast<size_t>(index)].name : std::string();
}

// The content is spawned while the mission controller is being created, so this start
// step would otherwise run before the controller's own (which hides the HUD and shows
// the instructions panel): the start-up waits for the delayed calls of the same frame.
void LevelManager::OnStart() {
    ListenForKills();
    ListenForReplay();
    Invoke("StartUp", 0, [this] { StartUp(); });
}

void LevelManager::ListenForKills() {
    NpcRegistry* registry = NpcRegistry::Find();
    if (!registry) {
        // The mission still starts without a registry, but then a wave can advance only through
        // the OnEnemyDie handler.
        Log::Warning("LevelManager on '" + gameObject()->name + "': no NPC registry (an object named \"" +
                     NpcRegistry::kObjectName + "\" with NpcRegistry) is loaded; kills are not counted");
        return;
    }
    registry->npcDied.Add(this, [this](CharacterDamage&) { OnEnemyDie(); });
}

void LevelManager::ListenForReplay() {
    ShootBullet* replay = ShootBullet::ins.Get();
    // Without a bullet camera nothing is held back, and the kill label changes at the moment of
    // the kill.
    if (!replay) return;
    replay->flightStarted.Add(this, [this] { HoldKillLabel(); });
    replay->landed.Add(this, [this] { ReleaseKillLabel(); });
}

// The flight starts in the frame of the shot it replays, right after that shot's kills.
void LevelManager::HoldKillLabel() {
    Text* label = GameManager::Instance()->txtTargetEnemy.Get();
    // Only a flight begun in the frame of a kill is held. killFrame_ starts at UINT64_MAX, which
    // matches no real frame, so a flight before the first kill leaves the label alone.
    if (!label || killFrame_ != Time::frameCount()) return;
    // The label already includes the kill here, so it is saved before being overwritten. If a shot
    // raises the count from 3 to 4, the text for 3 shows during the flight and the text for 4
    // returns on landing.
    heldKills_ = label->text;
    label->text = killsBefore_;
    holdingKills_ = true;
}

void LevelManager::ReleaseKillLabel() {
    // A landing whose flight held nothing must not write, or it would put an old or empty text on
    // the label.
    if (!holdingKills_) return;
    holdingKills_ = false;
    if (Text* label = GameManager::Instance()->txtTargetEnemy.Get()) label->text = heldKills_;
}

void LevelManager::StartUp() {
    GameManager* game = GameManager::Instance();
    levelIndex = game->levelIndex;
    // The counters and the last-enemy flag are static and outlive the scene, so a restarted
    // mission would otherwise begin with the previous run's values.
    enemyCount = 0;
    waveCount = 0;
    ShootBullet::lastEnemy = false;
    const LevelsHandler* lv = level();
    if (!lv) {
        Log::Warning("LevelManager on '" + gameObject()->name + "': no level record for mission " +
                     std::to_string(levelIndex) + " (it has " + std::to_string(levels.size()) +
                     "); add level records up to that mission's Id");
        return;
    }
    // With an intro flight this step only prepares the camera and its target; the waves do not
    // begin until StartGame is called from outside.
    if (!lv->showStartCamLerp) {
        StartGame();
        return;
    }
    SetShown(game->lerpCam, true);
    SetShown(lv->levelObj, true);
    game->lerpCamTarget = lv->lerpTargetPos;
    GameManager::isStartLerpCam = true;
}

void LevelManager::StartGame() {
    const LevelsHandler* lv = level();
    if (!lv) return;
    GameManager* game = GameManager::Instance();
    // The wave delays run in game seconds, so a slowed scale left from earlier would stretch them.
    Time::SetTimeScale(1);
    GameManager::isStartLerpCam = false;
    SetShown(game->lerpCam, false);
    SetShown(game->winControls, true);
    SetShown(game->player, true);
    SetShown(game->winMain, true);
    // The kill label counts toward the first wave from the start, never "0/0".
    if (!lv->waves.empty()) WaveRules::ShowKills(game->txtTargetEnemy.Get(), 0, lv->waves.front());
    game->OfferTutorial();
    if (lv->showCutScene && game->cutSceneStorage) GameObject::Destroy(game->cutSceneStorage.Get());
    SetShown(game->winInstructions, false);
    SetShown(lv->levelObj, true);
    WaveRules::PlacePlayer(game->player.Get(), lv->startPos.Get());
    StartRoutine("CreateWave", CreateWave(WaveRules::kFirstWaveDelay));
}

// One run announces and releases the wave at waveCount, or raises the victory when none is left.
// With three waves, clearing the third makes waveCount 3, so the announcing block is skipped. A
// level without waves has 0 equal to 0 and goes straight to victory after the waits.
Routine LevelManager::CreateWave(float delay) {
    const LevelsHandler* lv = level();
    if (!lv) co_return;
    const int32_t count = static_cast<int32_t>(lv->waves.size());
    enemyCount = 0;
    // The wave's characters stay hidden until its banner is up; the bound matters because the run
    // after the last wave has no wave to index.
    if (waveCount < count) WaveRules::ShowEnemies(lv->waves[static_cast<size_t>(waveCount)], false);
    co_await Wait::Seconds(WaveRules::kAnnounceWait);
    GameManager* game = GameManager::Instance();
    if (waveCount < count) {
        WaveRules::ShowMarkers(game->waveImages, lv->waves.size());
        WaveRules::ShowKills(game->txtTargetEnemy.Get(), enemyCount,
                             lv->waves[static_cast<size_t>(waveCount)]);
        // Players see waves numbered from 1, so waveCount 0 is announced as 1. The number is taken
        // before the wait, so the banner names the wave that was announced.
        const int32_t number = waveCount + 1;
        co_await Wait::Seconds(delay);
        game = GameManager::Instance();
        WaveRules::ShowBanner(game->txtWave.Get(), number);
        Invoke("HideBanner", WaveRules::kBannerTime,
               [] { WaveRules::HideBanner(GameManager::Instance()->txtWave.Get()); });
        // waveCount is shared and may have moved during the wait, so its range is checked again
        // before indexing.
        if (waveCount < count) WaveRules::ShowEnemies(lv->waves[static_cast<size_t>(waveCount)], true);
    }
    // While waves remain the routine ends here, and the next clearing kill starts a new one.
    if (waveCount != count) co_return;
    co_await Wait::Seconds(WaveRules::kVictoryWait);
    RaiseVictory(*GameManager::Instance());
}

void LevelManager::RaiseVictory(GameManager& game) {
    WaveRules::PlayVictory(game.audioVictory, transform().position());
    game.ShowVictory();
}

void LevelManager::OnEnemyDie() {
    const LevelsHandler* lv = level();
    if (!lv) return;
    GameManager* game = GameManager::Instance();
    if (killFrame_ != Time::frameCount()) {  // a round through two bodies holds the count before both
        killFrame_ = Time::frameCount();
        // The text is copied before CountKill, which is given the label to update; copied later,
        // it would already include this kill.
        killsBefore_ = game->txtTargetEnemy ? game->txtTargetEnemy->text : std::string();
    }
    // CountKill advances both shared counters and reports whether this kill cleared the wave.
    // Clearing the last of three takes waveCount from 2 to 3, which sets lastEnemy below and still
    // starts CreateWave, this time for the victory.
    const bool cleared = WaveRules::CountKill(lv->waves, enemyCount, waveCount, game->txtTargetEnemy.Get(),
                                              game->waveGlowImages);
    // Told before the killing shot is reported, so the bullet camera can replay it.
    ShootBullet::lastEnemy = waveCount >= static_cast<int32_t>(lv->waves.size());
    if (cleared) StartRoutine("CreateWave", CreateWave(WaveRules::kNextWaveDelay));
}

void LevelManager::SetIsComplete(bool val) { GameManager::isComplete = val; }

void LevelManager::LevelCompleted() { GameManager::Instance()->LevelComplete(); }
