#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/LevelListSource.h"
#include "core/Singleton.h"
#include "gameplay/LevelsHandler.h"

class CharacterDamage;
class GameManager;

// The wave director that comes with a mission group's content: for the active mission
// (levelIndex, the mission's Id) it places the player, optionally asks the mission
// controller for the intro camera flight, releases the level's waves one after another,
// counts each wave's kills (every character death the NPC registry reports), marks
// cleared waves on the HUD and, once the last wave is cleared, plays the victory sound
// and raises the victory panel.
//
// The kill the bullet camera replays shows on the kill label when the replayed round lands:
// over the flight the label keeps the count from before the shot.
//
// Timings (game seconds): a wave's markers and kill label 0.5 s after its routine starts,
// its banner and characters `delay` later (1 s for the first, 3 s after each clearing
// kill), the banner down again 2 s later; the victory 2.5 s after the kill that cleared
// the last wave.
class LevelManager : public Singleton<LevelManager>, public LevelListSource {
public:
    static inline int32_t enemyCount = 0;  // kills in the current wave
    static inline int32_t waveCount = 0;   // current wave = waves already cleared

    std::vector<LevelsHandler> levels;  // by mission Id
    int32_t levelIndex = 0;             // copied from the mission controller at start-up

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    static const HandlerTable& Handlers();

    // Starts the mission: the HUD and player come up at the level's start and the first
    // wave follows.
    void StartGame();
    // One kill against the current wave.
    void OnEnemyDie();
    void SetIsComplete(bool val);
    // The victory panel moves on.
    void LevelCompleted();

    // The level being played, or null when levelIndex names no record.
    const LevelsHandler* level() const;

    int32_t LevelCount() const override { return static_cast<int32_t>(levels.size()); }
    std::string LevelName(int32_t index) const override;

private:
    void StartUp();
    void ListenForKills();
    void ListenForReplay();
    void HoldKillLabel();
    void ReleaseKillLabel();
    Routine CreateWave(float delay);
    void RaiseVictory(GameManager& game);

    uint64_t killFrame_ = UINT64_MAX;  // frame of the latest kill
    std::string killsBefore_;          // the label before that frame's kills
    std::string heldKills_;            // the label the landing round shows
    bool holdingKills_ = false;
};
