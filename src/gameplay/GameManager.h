#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "gameplay/DefeatCause.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "shooting/PlayerControlSwitch.h"

class PlayerCharacter;
class ScreenManager;
class EventHandlerMaps;
class SoundManager;

// The controller of one mission, living with the gameplay scene. When created it starts
// the gameplay music, hides the banner and spawns the active mission group's content
// (which carries the wave director); before the first frame it shows the instructions
// panel with the mission's objective and keeps the HUD and touch controls hidden.
// It holds the display elements the wave director drives, flies the intro camera the
// director asks for, and presents the two outcomes:
//   victory  ShowVictory (panel) -> LevelComplete (fade, rate prompt on missions 1, 4,
//            7... while not yet rated) -> RateNo (victory result window)
//   defeat   ShowDefeat (panel, also on the player's death) -> GameOver (fade) ->
//            3 s of game time -> defeat result window
// isComplete guards each follow-up so it runs once per panel. While the pause window or an
// outcome is up the player's controls are off: nothing shoots or aims behind a window.
class GameManager : public Singleton<GameManager> {
public:
    static constexpr float kLevelFailDelay = 3;      // game seconds from GameOver to the window
    static constexpr float kArrivalDistance = 0.1f;  // metres: the intro flight has arrived
    static constexpr const char* kFadeState = "FadeScreen";

    int32_t levelIndex = 0;  // the active mission's Id; the wave director's level record
    Ref<GameObject> player;  // the player's root; hidden until the mission starts
    Ref<GameObject> winControls;
    Ref<GameObject> winMain;                    // the head-up display
    Ref<GameObject> winInstructions;            // its start button calls StartGame
    Ref<GameObject> winPause;                   // template, spawned by BtnPause
    Ref<GameObject> winVictory;                 // victory panel
    Ref<GameObject> winLevelComplete;           // template: the victory result window
    Ref<GameObject> winDefeat;                  // defeat panel
    Ref<Text> txtDefeatCause;                   // the defeat panel's line: what brought the player down
    Ref<GameObject> winLevelFail;               // template: the defeat result window
    Ref<GameObject> pnWait;                     // fade overlay with an Animator holding "FadeScreen"
    Ref<GameObject> winRateUs;                  // rate-the-game prompt
    Ref<Text> missionTxt;                       // the objective line of the instructions panel
    Ref<GameObject> cutSceneStorage;            // intro cut-scene objects
    static inline bool isStartLerpCam = false;  // the intro camera flight is running
    Ref<GameObject> lerpCam;                    // the intro camera rig
    float lerpSpeed = 1;                        // share of the remaining way per second
    Ref<GameObject> lerpCamTarget;              // where the intro flight ends
    Ref<GameObject> tutorial;                   // controls tutorial, shown on the first mission until done
    std::vector<Ref<GameObject>> stars;         // the prompt's star images, first star first
    Ref<GameObject> hand;                       // hint hand, hidden at the first star click
    Ref<GameObject> btnSubmit;                  // shown at the first star click
    int32_t starCount = 0;
    Ref<ScreenManager> screenMngr;
    Ref<EventHandlerMaps> levelMngr;
    Ref<SoundManager> soundManager;
    std::vector<Ref<GameObject>> waveImages;      // one marker per possible wave
    std::vector<Ref<GameObject>> waveGlowImages;  // the cleared-wave highlight of each marker
    static inline bool isComplete = false;        // an outcome panel awaits its follow-up
    Ref<Text> txtWave;                            // "Wave n"
    Ref<Text> txtTargetEnemy;                     // kills "/" wave size
    std::shared_ptr<AudioClip> audioVictory;

    void Fields(FieldVisitor& v) override;
    static const HandlerTable& Handlers();
    void OnStart() override;
    void OnUpdate() override;

    void StartGame();
    // Called as the waves start: the controls tutorial comes up when it is due.
    void OfferTutorial();
    void BtnPause();
    void ShowVictory();
    void LevelComplete();
    void ShowDefeat();
    void GameOver();
    void FadeScreen();
    void RateNo();
    void RateStarClick(int32_t val);
    void SubmitRating();
    void BtnRateGame();
    void OtherGameAd(const std::string& gameUrl);
    const DefeatCause& defeatCause() const { return defeatCause_; }
    // The pause window or an outcome covers the mission.
    bool windowOpen() const { return pauseWindow_ || outcome_ != Outcome::None; }

protected:
    void OnSingletonCreate() override;

private:
    enum class Outcome { None, Victory, Defeat };
    // The campaign's very first mission, before its tutorial has been played to the end.
    bool TutorialDue() const;

    void FindManagers();
    void SpawnMissionContent();
    void ListenForPlayerDeath();
    void FlyIntroCamera();
    void GiveControlsBackAfterPause();
    void EndPlay();
    Routine ShowLevelFailLater();
    static void SetShown(const Ref<GameObject>& object, bool shown);

    // Which outcome this mission has shown: a player who dies while the victory panel is
    // up (or wins after dying) must not get the other outcome's panel and window too.
    Outcome outcome_ = Outcome::None;
    Ref<PlayerCharacter> playerBody_;  // whose controls the windows take away
    DefeatCause defeatCause_;
    Ref<GameObject> pauseWindow_;  // the open copy of winPause
    PlayerControlSwitch controls_;
};
