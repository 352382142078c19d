/*
 * Plays a run of the game through its buttons and the marksman, and keeps a record of the tries.
 * BeforeFrame lets the marksman act on each frame while it has the player, whereas Think runs a
 * few times a second: it books coins, deals with ads, then hands over to ThinkMission, ThinkLevel
 * or a menu pilot according to the scene. A try opens in StartTry, gets its shooter in
 * StartShooting and leaves through RecordTry, which puts it on the report. The stall watch counts
 * from lastProgress_, which new screens, new tries, outcomes and fighting push forward. Finish
 * turns the final status into a summary and an exit code.
 */
#include "host/headless/AutoplayBot.h"

#include <cstdio>

#include "campaign/EventHandlerMaps.h"
#include "core/GlobalValue.h"
#include "gameplay/GameController.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelManager.h"
#include "gameplay/TutorialInfo.h"
#include "host/headless/LaunchOptions.h"
#include "host/headless/Widgets.h"
#include "platform/ads/AdOverlay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/ui/Button.h"
#include "weapons/EquippedRifle.h"

namespace {

constexpr double kAdReadSeconds = 1;  // a player looks at an ad this long before closing it
constexpr float kApproach = 1;        // metres an enemy must come nearer to count as progress

// Windows that tell the screens apart, in the order they are looked for.
const char* const kMenuWindows[] = {"WinLoading",      "WinWeaponStore",
                                    "WinLevelList",    "WinCharacterSelection",
                                    "WinMapSelection", "WinMainMenu"};
const char* const kMissionWindows[] = {"WinLevelComplete", "WinLevelFail", "WinRateUs", "WinVictory",
                                       "WinDefeat",        "WinPopup",     "WinPause",  "WinInstructions"};

std::string Where(const AutoplayTry& t) { return AutoplayReport::Where(t); }

// The wave level's result windows: NEXT LEVEL after a win, REPLAY after a defeat.
const std::string kLevelWon = "WinWaveComplete/Panel/btnReplay";
// Both result windows call their button btnReplay, so only the window's name tells a win from a
// defeat.
const std::string kLevelLost = "WinWaveFail/Panel/btnReplay";

}  // namespace

AutoplayBot::Settings AutoplayBot::FromOptions(const LaunchOptions& options, uint32_t seed) {
    Settings s;
    s.missions = options.missions;
    s.tries = options.autoplayTries;
    s.skill = options.autoplaySkill;
    s.lateStart = options.autoplayLate;
    s.seed = seed;
    s.levelsOnly = options.autoplayLevels;
    s.shop = !options.autoplayNoShop;
    return s;
}

// The coins already owned are the starting balance, so that the first WatchCoins does not book
// them as earned. The overlay's setting is read here in the initialisers, before the body changes
// it; the destructor needs the old value.
AutoplayBot::AutoplayBot(const Settings& settings, Engine& engine)
    : settings_(settings),
      engine_(engine),
      random_(settings.seed),
      frontEnd_(settings.shop),
      marksman_(settings.skill, settings.lateStart, random_),
      wallStart_(std::chrono::steady_clock::now()),
      onLevels_(settings.levelsOnly),
      lastCoins_(GlobalValue::TotalCash()),
      headlessAds_(AdOverlay::Headless()) {
    // Interstitials wait for their close button, as in the window.
    AdOverlay::SetHeadless(false);
}

AutoplayBot::~AutoplayBot() {
    marksman_.End();
    AdOverlay::SetHeadless(headlessAds_);
}

// The marksman is driven on each call, but decisions wait for nextThink_: 0.25 s apart at skill 1,
// 0.6 s apart at skill 0. Once the status has left Running, further calls change nothing and
// return it again.
AutoplayBot::Status AutoplayBot::BeforeFrame() {
    if (status_ != Status::Running) return status_;
    const double now = Time::realtimeAsDouble();
    if (shooting_) marksman_.Frame();
    // A try's clock stops at the victory or defeat panel, so time spent on the result windows is
    // not counted.
    if (try_ && !outcomeSeen_) try_->gameSeconds += Time::deltaTime();
    if (now >= nextThink_) {
        // A slower player reads the screen longer before pressing anything.
        nextThink_ = now + 0.25 + (1 - settings_.skill) * 0.35;
        Think();
    }
    // Checked after Think, so that progress noted in this very frame still saves the run.
    if (status_ == Status::Running && now - lastProgress_ > kStuckSeconds) Stop(Status::Failed, Stuck());
    return status_;
}

void AutoplayBot::Think() {
    // Comes before the scene is handled: a reward that is in by now must be booked while try_ is
    // still set, since ThinkMission or ThinkLevel may close the try below.
    WatchCoins();
    if (const std::string screen = Screen(); screen != screen_) {
        screen_ = screen;
        // A new screen counts as progress and also restarts the reading time that Reading
        // measures.
        screenSince_ = lastProgress_ = Time::realtimeAsDouble();
    }
    // While an ad is up nothing beneath it is pressed.
    if (CloseAd()) return;
    const std::string& scene = engine_.ActiveSceneName();
    if (scene == "GamePlay") {
        ThinkMission();
    } else if (scene == "WaveLevel") {
        ThinkLevel();
    } else if (Reading()) {
    } else if (onLevels_) {
        levels_.Think(scene);
    } else if (scene == "Menu" && frontEnd_.Think(static_cast<float>(Time::realtimeAsDouble())) ==
                                      FrontEndPilot::Result::NothingToPlay) {
        std::printf("autoplay: no mission is left to play; on to the wave levels\n");
        std::fflush(stdout);
        // Nothing sets this back, so the front end's pilot is not asked again in this run.
        onLevels_ = true;
    }
}

// Names the scene and the first listed window found in it, such as "GamePlay/WinPause", or the
// scene alone. Think compares the name with the last one to notice a change, and Stuck prints it,
// so a window missing from the lists goes unnoticed by both.
std::string AutoplayBot::Screen() const {
    const std::string& scene = engine_.ActiveSceneName();
    if (scene == "Menu" || scene == "CharacterSelection")
        for (const char* window : kMenuWindows)
            if (GameObject::Find(window)) return scene + "/" + window;
    if (scene == "GamePlay" || scene == "WaveLevel")
        for (const char* window : kMissionWindows)
            if (GameObject::Find(window)) return scene + "/" + window;
    return scene;
}

// Returns true as long as an ad was showing, even in the call that closes it, so the screen below
// is handled at the next think at the earliest. An ad first seen at 10.0 s is closed by the first
// think at or after 11.0 s.
bool AutoplayBot::CloseAd() {
    const AdOverlay::FullScreen* ad = AdOverlay::Current();
    if (!ad) {
        adSeenAt_ = -1;
        return false;
    }
    const double now = Time::realtimeAsDouble();
    if (adSeenAt_ < 0) adSeenAt_ = now;
    if (now - adSeenAt_ < kAdReadSeconds) return true;
    if (ad->kind == AdOverlay::Kind::Interstitial)
        AdOverlay::CloseInterstitial();
    else
        AdOverlay::SkipVideo();
    // Forgetting the time gives an ad that follows directly its own full wait.
    adSeenAt_ = -1;
    return true;
}

// A new screen is read before anything on it is pressed; a slower player reads longer.
bool AutoplayBot::Reading() const {
    // The wait is 0.4 s at skill 1, 0.9 s at skill 0.5 and 1.4 s at skill 0.
    return Time::realtimeAsDouble() - screenSince_ < 0.4 + (1 - settings_.skill) * 1.0;
}

// Also returns false while the screen is still being read, so a chain of presses then falls
// through to the branches after it.
bool AutoplayBot::Press(const std::string& path) {
    if (Reading()) return false;
    Button* button = Widgets::Pressable(path);
    return button && button->Click();
}

// Takes the first branch that applies. The result buttons are looked up with Pressable rather than
// Press, so that the try is closed as soon as the window can be used, while the press itself still
// waits for the reading time. The window therefore comes by here several times, and the checks of
// try_ keep the result from being recorded twice.
void AutoplayBot::ThinkMission() {
    if (Widgets::Pressable("WinLevelComplete/Panel/btnNext")) {
        if (try_) EndTry(true);
        if (settings_.missions && wins_ >= *settings_.missions) return Stop(Status::Finished, "");
        // A thrifty player goes back to the store as soon as the coins buy him something.
        Press(frontEnd_.WantsToShop() ? "WinLevelComplete/Panel/btnHome" : "WinLevelComplete/Panel/btnNext");
    } else if (Widgets::Pressable("WinLevelFail/Panel/btnRestart")) {
        if (try_) EndTry(false);
        // EndTry may have stopped the run on the last allowed loss; no new attempt is started
        // then.
        if (status_ == Status::Running) Press("WinLevelFail/Panel/btnRestart");
    } else if (Press("WinRateUs/Panel/btnNo") || Press("WinVictory/btnContinue") ||
               Press("WinDefeat/btnContinue") || Press("WinPopup/Panel/btnResume") ||
               Press("WinPause/Panel/btnResume") || Press("Tutorial/Window/btnNext")) {
    } else if (Widgets::Pressable("WinInstructions/Panel/btnStart")) {
        // The try opens before the press, which may fail while the briefing is being read; the
        // check keeps later thinks from opening another.
        if (!try_) BeginTry();
        Press("WinInstructions/Panel/btnStart");
    } else if (!try_ && GameObject::Find("WinObjective")) {
        BeginTry();  // Next goes straight to the following mission's waves
    } else if (try_ && !shooting_) {
        StartShooting();
    }
    if (try_ && !outcomeSeen_ && (GameObject::Find("WinVictory") || GameObject::Find("WinDefeat"))) {
        // From here on the try's clock and WatchProgress rest, and the stall watch gets a fresh 60
        // s for the result windows. A run that gets stuck there does not mark the try as stalled.
        outcomeSeen_ = true;
        lastProgress_ = Time::realtimeAsDouble();
    }
    if (try_ && !outcomeSeen_) WatchProgress();
    if (shooting_) PractiseTutorial();
}

// A wave level starts its waves at once: the try begins with the scene. The last level
// won ends the run.
void AutoplayBot::ThinkLevel() {
    if (Widgets::Pressable(kLevelWon)) {
        if (try_) EndTry(true);
        // Tested before the limit on wins, so that winning the last level reports the campaign as
        // completed even when the same win reaches the limit.
        if (lastLevel_) {
            completed_ = true;
            return Stop(Status::Finished, "");
        }
        if (settings_.missions && wins_ >= *settings_.missions) return Stop(Status::Finished, "");
        Press(kLevelWon);
    } else if (Widgets::Pressable(kLevelLost)) {
        if (try_) EndTry(false);
        if (status_ == Status::Running) Press(kLevelLost);
    } else if (Press("WinRateUs/Panel/btnNo") || Press("WinVictory/btnContinue") ||
               Press("WinDefeat/btnContinue") || Press("WinPause/Panel/btnResume")) {
    } else if (!try_) {
        BeginLevelTry();
    } else if (!shooting_) {
        StartShooting();
    }
    if (try_ && !outcomeSeen_ && (GameObject::Find("WinVictory") || GameObject::Find("WinDefeat"))) {
        outcomeSeen_ = true;
        lastProgress_ = Time::realtimeAsDouble();
    }
    if (try_ && !outcomeSeen_) WatchProgress();
}

// The tutorial's newest hint names the control it waits for; the marksman uses it once.
void AutoplayBot::PractiseTutorial() {
    GameObject* hints = GameObject::Find("Tutorial/Hints");
    if (!hints) return;
    for (size_t i = 0; i < hints->transform().childCount(); ++i) {
        GameObject* hint = hints->transform().GetChild(i)->gameObject();
        // Hints that are inactive, done or without a TutorialInfo are passed over; the first one
        // left, in child order, is handed on, and no other in the same think.
        auto* info = hint->activeSelf() ? hint->GetComponent<TutorialInfo>() : nullptr;
        if (info && !info->isDone) return marksman_.Practise(info->AxixString);
    }
}

// Without a navigator or an active mission the try still starts, under the ids AutoplayTry has by
// default.
void AutoplayBot::BeginTry() {
    const EventHandlerMaps* navigator = FindObjectOfType<EventHandlerMaps>();
    AutoplayTry t;
    if (navigator && navigator->ActiveMap() && navigator->ActiveMissionGroup() &&
        navigator->ActiveMission()) {
        t.region = navigator->ActiveMap()->Id;
        t.group = navigator->ActiveMissionGroup()->Id;
        t.mission = navigator->ActiveMission()->Id;
        t.name = navigator->ActiveMission()->missionHeader;
    }
    StartTry(t, {t.region, t.group, t.mission});
}

void AutoplayBot::BeginLevelTry() {
    const GameController* controller = GameController::Instance.Get();
    // No try opens until the controller has its level; ThinkLevel calls again at the next think.
    if (!controller || !controller->level()) return;
    AutoplayTry t;
    t.level = controller->currentLevel;
    t.name = controller->LevelName(t.level);
    StartTry(t, {-1, -1, t.level});
    // Must follow StartTry, which clears the flag. Indices count from 0, so with 10 levels the
    // last is 9.
    lastLevel_ = t.level + 1 == controller->LevelCount();
}

// Opens try_ and resets what WatchProgress compares with. The count per key starts at 0 in the
// map, so the first try is number 1, and it goes on counting for the whole run. Coins spent and
// items bought since the previous try began are charged to this one and cleared, so that they are
// reported once.
void AutoplayBot::StartTry(AutoplayTry t, const MissionKey& key) {
    t.tries = ++tries_[key];
    t.coinsSpent = pendingSpent_;
    pendingSpent_ = 0;
    t.purchases = frontEnd_.TakePurchases();
    try_ = t;
    lastLevel_ = false;
    shooting_ = outcomeSeen_ = false;
    lastWave_ = -1;
    lastTally_ = {};
    // With infinity as the start, the first finite distance the marksman reports counts as
    // progress.
    closest_ = INFINITY;
    lastProgress_ = Time::realtimeAsDouble();
}

// The player is on the post once the briefing is gone (a wave level has none).
void AutoplayBot::StartShooting() {
    GameManager* game = FindObjectOfType<GameManager>();
    GameObject* root = game ? game->player.Get() : nullptr;
    if (!root && GameController::Instance) root = GameController::Instance->player.Get();
    PlayerCharacter* player = root ? root->GetComponentInChildren<PlayerCharacter>() : nullptr;
    // The player may not exist yet; shooting_ stays false and the next think tries again.
    if (!player) return;
    marksman_.Begin(player);
    shooting_ = true;
    if (try_) try_->rifle = RifleInHand(*player);
}

// The store's rifle as the mission armed it, else whatever the player holds.
std::string AutoplayBot::RifleInHand(const PlayerCharacter& player) {
    // An empty name means that no rifle was found; the report line then leaves the rifle out.
    const auto* equipper = player.gameObject()->GetComponentInChildren<EquippedRifle>(true);
    if (equipper && equipper->rifle) return equipper->rifle->weaponName;
    const PlayerWeapons* weapons = player.Weapons();
    const WeaponBehavior* held = weapons ? weapons->CurrentWeaponBehavior() : nullptr;
    return held ? held->weaponName : "";
}

// Works on the copy RecordTry returns, because try_ is empty by then. That also keeps Stop from
// recording the same try again as stalled. With 5 tries allowed, the fifth loss of one mission
// ends the run.
void AutoplayBot::EndTry(bool won) {
    const AutoplayTry ended = RecordTry(won);
    if (won) {
        ++wins_;
    } else if (ended.tries >= settings_.tries) {
        Stop(Status::Failed, Where(ended) + " \"" + ended.name + "\" was lost on all " +
                                 std::to_string(ended.tries) + " tries");
    }
}

// Ends the marksman's hold on the player first, then copies its tally into the try. Needs an open
// try: try_ is read without a check.
AutoplayTry AutoplayBot::RecordTry(bool won) {
    marksman_.End();
    const Marksman::Tally& tally = marksman_.tally();
    AutoplayTry t = *try_;
    t.won = won;
    t.shots = tally.shots;
    t.hits = tally.hits;
    t.headShots = tally.headShots;
    t.damageTaken = tally.damageTaken;
    report_.Add(t);
    try_.reset();
    shooting_ = false;
    return t;
}

// Coins that come in during a try are its reward; coins that go out are spent on the way
// to the next one.
void AutoplayBot::WatchCoins() {
    // Only the net change between two thinks is seen: 50 earned and 20 spent in between count as
    // 30 earned. A fall from 100 to 70 gives a change of -30, and subtracting it adds 30 to
    // pendingSpent_. Gains outside a try are not booked.
    const int coins = GlobalValue::TotalCash();
    const int change = coins - lastCoins_;
    lastCoins_ = coins;
    if (change > 0 && try_)
        try_->coinsEarned += change;
    else if (change < 0)
        pendingSpent_ -= change;
}

// A mission moves on while enemies fall, are hit, hurt the player, come nearer, or a
// new wave starts; anything else for kStuckSeconds is a stall.
void AutoplayBot::WatchProgress() {
    const Marksman::Tally& tally = marksman_.tally();
    // Before the marksman has the player its distances are not this try's.
    const bool nearer = shooting_ && marksman_.nearestEnemy() < closest_ - kApproach;
    const bool moved = tally.hits != lastTally_.hits || tally.damageTaken != lastTally_.damageTaken ||
                       CurrentWave() != lastWave_ || nearer;
    lastTally_ = tally;
    lastWave_ = CurrentWave();
    if (!moved) return;
    // Moves only on progress, so slow approaches add up: from 50 m, an enemy at 49.5 m is not
    // enough, but at 48.9 m it counts and 48.9 becomes the new mark. After a hit the mark may also
    // move away, to the nearest enemy still left.
    closest_ = shooting_ ? marksman_.nearestEnemy() : INFINITY;
    lastProgress_ = Time::realtimeAsDouble();
}

// During the fight the message describes the enemies; before a try or after its outcome it names
// the screen, and in the menus also what the pilot was waiting for. The 60 s is written out here
// and has to match kStuckSeconds.
std::string AutoplayBot::Stuck() const {
    if (!try_ || outcomeSeen_) {
        const std::string& wants = onLevels_ ? levels_.wants() : frontEnd_.wants();
        const bool menu =
            (screen_.starts_with("Menu") || screen_.starts_with("CharacterSelection")) && !wants.empty();
        return "stuck on " + screen_ + " for 60 s" + (menu ? ", waiting for " + wants : "");
    }
    return Where(*try_) + " \"" + try_->name + "\" stalled: " + std::to_string(marksman_.livingEnemies()) +
           " enemies alive, " + (marksman_.targetInSight() ? "one in sight" : "none in sight") +
           ", none hit, hurting the player or coming nearer for 60 s (wave " +
           std::to_string(CurrentWave() + 1) + ")";
}

int AutoplayBot::CurrentWave() const {
    // Missions and wave levels keep separate counters, so the scene decides which one applies.
    return engine_.ActiveSceneName() == "WaveLevel" ? GameController::waveCount : LevelManager::waveCount;
}

void AutoplayBot::Stop(Status status, const std::string& why) {
    // The first reason stands; later calls cannot replace it.
    if (status_ != Status::Running) return;
    status_ = status;
    failure_ = why;
    // A try the stall watch ends is on the record as stalled, neither won nor lost.
    if (try_ && !outcomeSeen_ && status == Status::Failed) {
        // Set before RecordTry, which copies the try and then clears it.
        try_->stalled = true;
        RecordTry(false);
    }
}

int AutoplayBot::Finish(const std::optional<std::filesystem::path>& reportFile,
                        const std::string& stopReason) {
    marksman_.End();
    // A run cut short counts as failed. The status is set directly rather than through Stop, so a
    // try still open is not added to the report.
    if (status_ == Status::Running) {
        status_ = Status::Failed;
        failure_ = "the run ended before the campaign did: " + stopReason;
    }
    AutoplayReport::Totals totals;
    totals.completed = completed_;
    totals.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    // This is the engine's clock for the whole run, menus included, and not the sum of the tries.
    totals.gameSeconds = Time::realtimeAsDouble();
    totals.peakRssKiB = AutoplayReport::PeakRssKiB();
    std::printf("%s\n", report_.Summary(totals).c_str());
    std::fflush(stdout);
    int rc = status_ == Status::Finished ? 0 : 1;
    if (rc != 0) std::fprintf(stderr, "sniper: autoplay: %s\n", failure_.c_str());
    std::string error;
    // A report that cannot be written turns even a finished run into exit code 1.
    if (reportFile && !report_.Write(*reportFile, totals, error)) {
        std::fprintf(stderr, "sniper: %s\n", error.c_str());
        rc = 1;
    }
    return rc;
}
