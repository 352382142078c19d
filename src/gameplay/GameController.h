#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/SoundManager.h"
#include "campaign/LevelListSource.h"
#include "gameplay/DefeatCause.h"
#include "gameplay/Levels.h"
#include "platform/engine/Component.h"

struct AudioClip;
class Button;
class Canvas;
class Text;

// Controller of a gameplay scene outside the campaign: plays the scene's level
// `currentLevel` as waves (the wave director's rules, without hiding a coming wave
// first), counts kills per wave, and presents victory with the rate-the-game prompt
// and defeat with its own panels and windows. Reads no campaign, pays nothing, saves
// nothing. The scene binds OnEnemyDie to each enemy death (or loads an NPC registry,
// whose deaths are counted), ShowLevelUp to the victory panel, MissionFailed to the
// defeat panel and PlayerController to the player's death.
//
// With levelFromList the level played is the one the level list highlighted
// ("CurrentLevel"), and a win opens the next level ("Level<n+1>") and highlights it, so
// the list's Play (or a replay through "Loading") goes on from there. The level list
// reads the levels' names through LevelListSource.
class GameController : public Component, public LevelListSource {
public:
    static constexpr float kLevelUpWait = 1;        // seconds of game time before the prompt or window
    static constexpr float kFailWait = 2;           // seconds of game time before the defeat window
    static constexpr int32_t kRatePromptEvery = 3;  // levels 1, 4, 7... ask for a rating
    static constexpr int32_t kGoodRating = 4;       // stars from which the store page opens

    static inline Ref<GameController> Instance;  // set when created
    static inline bool isComplete = false;       // an outcome is pending its follow-up
    static inline int32_t enemyCount = 0;        // kills in the current wave
    static inline int32_t waveCount = 0;         // current wave = waves already cleared

    std::vector<Levels> levels;
    int32_t currentLevel = 0;
    bool levelFromList = false;
    Ref<GameObject> player;
    Ref<GameObject> mainCam;
    Ref<GameObject> lerpCam;
    Ref<GameObject> winControls;
    Ref<Canvas> winMain;
    Ref<GameObject> winPause;  // template
    Ref<GameObject> winVictory;
    Ref<GameObject> winMissionComplete;  // template
    Ref<GameObject> winDefeat;
    Ref<Text> txtDefeatCause;        // the defeat panel's line: what brought the player down
    Ref<GameObject> winMissionFail;  // template
    Ref<GameObject> winRateUs;
    std::vector<Ref<GameObject>> waveImages;
    std::vector<Ref<GameObject>> waveGlowImages;
    Ref<Button> btnPause;
    Ref<Text> txtWave;
    Ref<Text> txtTargetEnemy;
    std::vector<Ref<GameObject>> stars;
    Ref<GameObject> hand;
    Ref<GameObject> btnSubmit;
    int32_t starCount = 0;
    std::shared_ptr<AudioClip> audioVictory;
    Ref<SoundManager> soundManager;  // found when created
    DefeatCause defeatCause;         // told by the player's hits once the level starts

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;
    static const HandlerTable& Handlers();

    void OnEnemyDie();
    void PauseClick();

    void SetIsComplete(bool val) { isComplete = val; }
    void ShowVictory();
    void ShowLevelUp();
    void MissionSuccess();
    void ShowDefeat();
    void MissionFailed();

    void RateNo() { MissionSuccess(); }
    void RateYes();
    void RateStarClick(int32_t val);
    void SubmitRating();

    void DisableControls(bool val);
    void DisableCameras(bool val);

    void OnInstructionStartClick();
    void InitPlayer();

    // The level being played, or null when currentLevel names none.
    const Levels* level() const;

    int32_t LevelCount() const override { return static_cast<int32_t>(levels.size()); }
    std::string LevelName(int32_t index) const override;
    std::string LevelDescription(int32_t index) const override;
    std::shared_ptr<Picture> LevelPreview(int32_t index) const override;

private:
    void TakeLevelFromList();
    void ListenForKills();
    void OpenNextLevel();
    // Gives every gun the player carries the level's spare rounds and penetration, where
    // the level sets them.
    void ArmPlayer(const Levels& lv);
    Routine CreateWave(float delay);
    Routine LevelUp();
    Routine Failed();
};
