/*
 * Fires the player's rifle and a gunman's burst with a ShotSound bound to each weapon's fire
 * event, and reads from the silent audio back end what was played. The path under test runs from
 * the shot through the onFire binding to ShotSound and on to the audio system. The whole scene is
 * rebuilt for sound on and sound off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/GlobalValue.h"
#include "platform/audio/AudioClip.h"
#include "platform/fps/FpsTestBrain.h"
#include "platform/fps/NpcAttack.h"
#include "platform/math/Math.h"
#include "platform/prefs/Preferences.h"
#include "shooting/ShootingRig.h"
#include "shooting/ShotSound.h"

using namespace shooting_test;

namespace {

std::shared_ptr<AudioClip> GunShot() {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "gunShot";
    clip->length = 0.45f;
    return clip;
}

// A gun's report bound to its fire event, as the mission content binds it.
ShotSound* AddReport(GameObject& gun, std::vector<ClickBinding>& onFire, bool positional) {
    auto* report = gun.AddComponent<ShotSound>();
    report->clip = GunShot();
    report->positional = positional;
    // Target component and method are given as text, so renaming either in ShotSound also means
    // changing it here.
    onFire.push_back(ClickBinding{Ref<GameObject>(&gun), "ShotSound", "Play", ""});
    return report;
}

// The player's own round is heard flat at the effects volume; each round of a gunman's
// burst is heard from where he stands, fading past `heardWithin`; with the sound switched
// off both play silent.
TEST(ShotSoundTest, ThePlayersRoundIsHeardFlatAGunmansFromWhereHeStandsAndSoundOffSilencesBoth) {
    // The value serves both as the setting and as the volume expected below: 1 is full, 0 is
    // silent. A silenced shot is still recorded as played.
    for (const int sound : {1, 0}) {
        SCOPED_TRACE(sound);
        Engine engine;
        Earshot earshot;
        const SilentAudio& audio = earshot.audio;
        GlobalValue::SetSoundHandler(sound);
        ShootingRig rig = MakeShootingRig();
        AddReport(*rig.rifle->gameObject(), rig.rifle->onFire, false);
        const Vec3 gunmanAt(0, 0, 40);
        GameObject* gunman = GameObject::Create("Gunman");
        gunman->transform().SetPosition(gunmanAt);
        auto* brain = gunman->AddComponent<FpsTestBrain>();
        brain->lastVisibleTargetPosition = rig.player->transform().position();
        auto* gun = gunman->AddComponent<NpcAttack>();
        gun->burstCount = 3;
        gun->burstInterval = 0.1f;
        const float heardWithin = AddReport(*gunman, gun->onFire, true)->heardWithin;
        Frame(engine, 2);

        Press(engine, "Fire");
        std::vector<SilentAudio::Played> shots = audio.OfClip("gunShot");
        ASSERT_EQ(shots.size(), 1u) << "one report for the player's round";
        EXPECT_EQ(shots[0].spatialBlend, 0);
        EXPECT_EQ(shots[0].volume, sound);

        ASSERT_TRUE(gun->Fire());
        // Half a second, while three rounds 0.1 s apart need about 0.2 s.
        Frame(engine, 30);
        shots = audio.OfClip("gunShot");
        // The record keeps growing: 1 player's round + 3 of the burst = 4. Index 0 is the
        // player's, so the loop starts at 1.
        ASSERT_EQ(shots.size(), 4u) << "one report for each round of the burst";
        for (size_t i = 1; i < shots.size(); ++i) {
            EXPECT_EQ(shots[i].spatialBlend, 1);
            EXPECT_LT(Math::Distance(shots[i].position, gunmanAt), 0.01f);
            EXPECT_EQ(shots[i].minDistance, heardWithin);
            EXPECT_EQ(shots[i].volume, sound);
        }
    }
}

}  // namespace
