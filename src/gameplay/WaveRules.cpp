/*
 * Keeps no state of its own: callers pass in the wave list, the counters and the objects to show
 * or hide. CountKill moves a level on, changing the caller's counters through references and using
 * ShowKills and ShowEnemies; the other methods place the player, play the victory sound or switch
 * labels, markers and the banner.
 */
#include "gameplay/WaveRules.h"

#include <algorithm>
#include <string>

#include "audio/SoundManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/fps/MouseLook.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/math/Math.h"
#include "platform/ui/Text.h"

void WaveRules::PlacePlayer(GameObject* player, const GameObject* start) {
    if (!player || !start) return;
    const Vec3 position = start->transform().position();
    const Quat rotation = start->transform().rotation();
    PlayerCharacter* character = player->GetComponent<PlayerCharacter>();
    if (!character) {
        player->transform().SetPositionAndRotation(position, rotation);
        return;
    }
    // The body only turns; the start's pitch tips the view through mouse look.
    const Vec3 angles = Math::EulerAngles(rotation);
    character->MovePlayer(position, Math::AngleAxis(angles.y, Vec3(0, 1, 0)));
    if (MouseLook* look = player->GetComponentInChildren<MouseLook>(true)) {
        // Angles above 180 are upward tilts: 350 becomes -10, and negating it gives a rotationY of
        // 10, which counts upwards. The clamp keeps the result within the limits of mouse look.
        const float pitchDown = angles.x > 180 ? angles.x - 360 : angles.x;
        look->rotationY = Math::Clamp(-pitchDown, look->minimumY, look->maximumY);
    }
}

void WaveRules::ShowEnemies(const Wave& wave, bool shown) {
    for (const Ref<GameObject>& enemy : wave.enemies)
        if (enemy) enemy->SetActive(shown);
}

void WaveRules::ShowMarkers(const std::vector<Ref<GameObject>>& markers, size_t count) {
    // A count of 5 with 3 markers shows 3. Markers past the count are left as they are, not
    // hidden.
    const size_t shown = std::min(count, markers.size());
    for (size_t i = 0; i < shown; ++i)
        if (markers[i]) markers[i]->SetActive(true);
}

void WaveRules::ShowKills(Text* label, int32_t kills, const Wave& wave) {
    if (label) label->text = std::to_string(kills) + "/" + std::to_string(wave.size());
}

void WaveRules::ShowBanner(Text* banner, int32_t number) {
    if (!banner) return;
    banner->text = "Wave " + std::to_string(number);
    banner->gameObject()->SetActive(true);
}

void WaveRules::PlayVictory(const std::shared_ptr<AudioClip>& clip, Vec3 fallback) {
    if (!clip) return;
    const Camera* cam = Camera::main();
    SoundManager::Instance()->PlayEffectAt(clip, cam ? cam->transform().position() : fallback, 1);
}

void WaveRules::HideBanner(Text* banner) {
    if (banner) banner->gameObject()->SetActive(false);
}

bool WaveRules::CountKill(const std::vector<Wave>& waves, int32_t& enemyCount, int32_t& waveCount,
                          Text* killLabel, const std::vector<Ref<GameObject>>& glowMarkers) {
    // After the last wave waveCount equals the list's size, so further kills stop here before the
    // index is used.
    if (waveCount < 0 || waveCount >= static_cast<int32_t>(waves.size())) return false;
    const Wave& wave = waves[static_cast<size_t>(waveCount)];
    enemyCount += 1;
    ShowKills(killLabel, enemyCount, wave);
    // Equality clears a wave of 5 on its fifth kill only. enemyCount is not reset here, so it has
    // to be back at 0 before the next wave's kills are counted.
    if (enemyCount != wave.size()) return false;
    ShowEnemies(wave, false);
    if (static_cast<size_t>(waveCount) < glowMarkers.size() && glowMarkers[static_cast<size_t>(waveCount)])
        glowMarkers[static_cast<size_t>(waveCount)]->SetActive(true);
    // Advanced last, because the wave and its glow marker are both looked up by the old value.
    waveCount += 1;
    return true;
}
