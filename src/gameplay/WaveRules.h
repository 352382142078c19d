#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "gameplay/Wave.h"
#include "platform/math/MathTypes.h"

class Text;
struct AudioClip;

// The rules shared by the campaign's wave director and the stand-alone wave levels:
// placing the player, showing a wave, its markers and labels, and counting its kills.
class WaveRules {
public:
    // Seconds of game time from the start of the wave routine to the markers and the kill
    // label, and from there (plus the routine's delay) to the banner and the characters.
    static constexpr float kAnnounceWait = 0.5f;
    // Seconds from the routine that finds every wave cleared to the victory.
    static constexpr float kVictoryWait = 2;
    static constexpr float kFirstWaveDelay = 1;  // seconds, after the level starts
    static constexpr float kNextWaveDelay = 3;   // seconds, after the kill that cleared a wave
    static constexpr float kBannerTime = 2;      // seconds the "Wave n" banner stays up

    // The player takes the start's position and rotation (through the first-person
    // framework when the player has it, so mouse look keeps the new heading, and the
    // start's pitch tips the view instead of the body).
    static void PlacePlayer(GameObject* player, const GameObject* start);
    static void ShowEnemies(const Wave& wave, bool shown);
    // Shows the first `count` markers (those that exist).
    static void ShowMarkers(const std::vector<Ref<GameObject>>& markers, size_t count);
    // The kill label: kills, "/", the wave's size ("0/5").
    static void ShowKills(Text* label, int32_t kills, const Wave& wave);
    // The banner "Wave n", shown.
    static void ShowBanner(Text* banner, int32_t number);
    static void HideBanner(Text* banner);
    // The victory sound at the main camera (else at `fallback`), at the effects volume, so
    // it is silent with sound effects switched off.
    static void PlayVictory(const std::shared_ptr<AudioClip>& clip, Vec3 fallback);

    // One kill against wave `waveCount`. When it makes the count equal the wave's size the
    // wave is cleared: its characters hidden, its glow marker shown, waveCount advanced;
    // then returns true and the caller starts the next wave routine. A kill with no wave
    // left to count against changes nothing.
    static bool CountKill(const std::vector<Wave>& waves, int32_t& enemyCount, int32_t& waveCount,
                          Text* killLabel, const std::vector<Ref<GameObject>>& glowMarkers);
};
