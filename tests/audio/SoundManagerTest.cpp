/*
 * Runs the sound manager against a silent audio backend that records what would have been heard,
 * then checks the clip, volume, loop flag, blend and position of those records. The fixture writes
 * the music and sound switches before it builds the manager, so a test picks its starting state
 * through the two arguments of MakeManager. Playing() answers what sounds now, while History()
 * also keeps what was started earlier. Tests step the engine where they need a first frame, a
 * deferred destruction or the passing of time.
 */
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "core/GlobalValue.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudio.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"

namespace {

// The length decides when a source counts as finished: the 0.5 bell below has to be over within 40
// fixed steps.
std::shared_ptr<AudioClip> Clip(const std::string& name, float length = 1) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->length = length;
    return c;
}

// The comma expression adds 1 for a match and 0 otherwise, then returns true whatever the name
// was, so a match does not end the walk and duplicates are counted.
int CountObjects(Engine& engine, const std::string& name) {
    int n = 0;
    engine.ForEachObject([&](GameObject& go) { return n += go.name == name, true; }, true);
    return n;
}

class SoundManagerTest : public ::testing::Test {
protected:
    // Installed before the test body creates its first source, so that no playback escapes the
    // recording.
    void SetUp() override { AudioSystem::Install(&audio); }

    // The manager as a scene author sets it up: its effects source, default sounds, music list.
    SoundManager* MakeManager(int music, int sound) {
        // Both switches are stored before the manager exists, so whatever it reads at creation or
        // in its first frame is already the test's value.
        GlobalValue::SetMusicHandler(music);
        GlobalValue::SetSoundHandler(sound);
        GameObject* go = GameObject::Create("Sound Manager");
        effects = go->AddComponent<AudioSource>();
        // 0.3 is neither of the volumes the switches produce (0 and 1), so a test can tell that
        // the manager has overwritten it.
        effects->volume = 0.3f;
        SoundManager* m = go->AddComponent<SoundManager>();
        m->defaultSounds.buttonClickSound = Clip("buttonClickSound", 0.1f);
        m->defaultSounds.bgMenuMusic = Clip("bgMenuMusic", 4);
        m->defaultSounds.bgGamePlayMusic = Clip("bgGamePlayMusic", 4);
        // The list has to be non-empty for music to start, but it does not limit the choice:
        // bgGamePlayMusic is not in it and can still be played.
        m->backgroundMusic = {m->defaultSounds.bgMenuMusic};
        // "Shot" appears twice with another name in between, so playing by name has to go on past
        // the first match.
        m->additionalGameSounds = {
            {"Shot", Clip("shotA")}, {"Reload", Clip("reload")}, {"Shot", Clip("shotB")}};
        return m;
    }

    // Members are destroyed in reverse order of declaration, so this one has to stay above the
    // engine.
    SilentAudio audio;  // outlives the engine, whose sources let go of it as they go
    Engine engine;
    AudioSource* effects = nullptr;
};

// With the sound switch at 1, one step takes the source from 0.3 to 1.0. StartMusic is not called,
// so there must be neither a music reference nor a music object.
TEST_F(SoundManagerTest, EffectsVolumeIsAppliedBeforeTheFirstFrameWithNoMusicYet) {
    SoundManager* m = MakeManager(1, 1);
    engine.Step(Time::kFixedStep);
    EXPECT_EQ(m->audioSource.Get(), effects);
    EXPECT_FLOAT_EQ(effects->volume, 1.0f);
    EXPECT_FALSE(m->bgm);
    EXPECT_EQ(engine.Find(SoundManager::kMusicObjectName), nullptr);
}

// Switch 0 silences the music but does not stop it from starting. Turning the switch on later
// therefore needs a volume change and no restart.
TEST_F(SoundManagerTest, MusicSwitchedOffStillPlaysAtVolumeZero) {
    SoundManager* m = MakeManager(0, 1);
    m->StartMusic(m->defaultSounds.bgMenuMusic, true);
    GameObject* music = engine.Find("Background Music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(m->bgm.Get(), music);
    ASSERT_EQ(audio.Playing().size(), 1u);
    // Taken by value, so the record does not depend on how long the list returned by Playing()
    // lives.
    const SilentAudio::Played p = audio.Playing()[0];
    EXPECT_EQ(p.clip, "bgMenuMusic");
    EXPECT_FLOAT_EQ(p.volume, 0.0f);
    EXPECT_TRUE(p.loop);
    EXPECT_FLOAT_EQ(p.spatialBlend, 0.0f);

    GlobalValue::SetMusicHandler(1);  // the settings toggle, then its volume call
    m->SetVolumeForMusic();
    EXPECT_FLOAT_EQ(m->bgmAudio->volume, 1.0f);
}

// Any value but 0 reads as on, so a hand-edited 7 switches off; the volumes follow at once.
TEST_F(SoundManagerTest, SwitchesFlipBetweenZeroAndOneAndApplyTheirVolume) {
    SoundManager* m = MakeManager(7, 0);
    m->StartMusic(m->defaultSounds.bgMenuMusic, true);
    // The result is the new state. 7 reads as on, so this call stores 0 and returns false; the
    // next one stores 1 and returns true, and the 7 does not come back.
    EXPECT_FALSE(m->ToggleMusic());
    EXPECT_EQ(GlobalValue::MusicHandler(), 0);
    EXPECT_FLOAT_EQ(m->bgmAudio->volume, 0.0f);
    EXPECT_TRUE(m->ToggleMusic());
    EXPECT_EQ(GlobalValue::MusicHandler(), 1);
    EXPECT_FLOAT_EQ(m->bgmAudio->volume, 1.0f);
    // The sound switch started at 0, so its order is reversed: on first, then off. No frame has
    // run yet, so the toggle must already reach the effects source.
    EXPECT_TRUE(m->ToggleSound());
    EXPECT_EQ(GlobalValue::SoundHandler(), 1);
    EXPECT_FLOAT_EQ(effects->volume, 1.0f);
    EXPECT_FALSE(m->ToggleSound());
    EXPECT_EQ(GlobalValue::SoundHandler(), 0);
    EXPECT_FLOAT_EQ(effects->volume, 0.0f);
}

// The second start replaces the first. Its loop argument is false where the first was true, so the
// last check shows which call is in force.
TEST_F(SoundManagerTest, StartingMusicAgainLeavesOneObjectPlayingTheNewClip) {
    SoundManager* m = MakeManager(1, 1);
    m->StartMusic(m->defaultSounds.bgMenuMusic, true);
    m->StartMusic(m->defaultSounds.bgGamePlayMusic, false);
    // Counting after a step leaves room for the replaced object to be destroyed first.
    engine.Step(Time::kFixedStep);
    EXPECT_EQ(CountObjects(engine, "Background Music"), 1);
    ASSERT_EQ(audio.Playing().size(), 1u);
    EXPECT_EQ(audio.Playing()[0].clip, "bgGamePlayMusic");
    EXPECT_FALSE(audio.Playing()[0].loop);
}

// StartMusic gets a valid clip here and still does nothing, because the empty list alone blocks
// it.
TEST_F(SoundManagerTest, NoMusicWithoutBackgroundMusicClips) {
    SoundManager* m = MakeManager(1, 1);
    m->backgroundMusic.clear();
    m->StartMusic(m->defaultSounds.bgMenuMusic, true);
    EXPECT_EQ(engine.Find("Background Music"), nullptr);
    EXPECT_TRUE(audio.History().empty());
}

TEST_F(SoundManagerTest, SceneLoadEndsTheMusic) {
    engine.RegisterScene("GamePlay", [](Scene&) {});
    SoundManager* m = MakeManager(1, 1);
    m->dontDestroy = true;
    // The manager must survive the load, since m is used afterwards; the music object is not
    // marked this way and goes with the old scene.
    GameObject::DontDestroyOnLoad(m->gameObject());
    m->StartMusic(m->defaultSounds.bgMenuMusic, true);
    engine.LoadScene("GamePlay");
    engine.Step(Time::kFixedStep);
    // The reference reads as empty once its object is destroyed, which is what lets the volume
    // call below notice that there is no music.
    EXPECT_FALSE(m->bgm);
    EXPECT_TRUE(audio.Playing().empty());
    m->SetVolumeForMusic();  // harmless with no music
}

TEST_F(SoundManagerTest, DefaultSoundIsAnOverlappingFlatOneShotAtTheEffectsVolume) {
    SoundManager* m = MakeManager(1, 0);
    engine.Step(Time::kFixedStep);
    // Set to the opposite of the expected 0, so the flat blend has to come from the call itself.
    effects->spatialBlend = 1;
    m->PlayDefaultSound(m->defaultSounds.buttonClickSound);
    m->PlayDefaultSound(m->defaultSounds.buttonClickSound);
    auto clicks = audio.OfClip("buttonClickSound");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_TRUE(clicks[0].playing() && clicks[1].playing());
    EXPECT_TRUE(clicks[0].oneShot);
    EXPECT_FLOAT_EQ(clicks[0].volume, 0.0f);
    EXPECT_FLOAT_EQ(clicks[0].spatialBlend, 0.0f);
}

TEST_F(SoundManagerTest, PlaySoundPlaysEveryEntryOfTheName) {
    SoundManager* m = MakeManager(1, 1);
    engine.Step(Time::kFixedStep);
    // The flag asks for flat sound: false gives a spatial blend of 1, true a blend of 0.
    m->PlaySound("Shot", false);
    ASSERT_EQ(audio.History().size(), 2u);
    EXPECT_EQ(audio.History()[0].clip, "shotA");
    EXPECT_EQ(audio.History()[1].clip, "shotB");
    EXPECT_FLOAT_EQ(audio.History()[0].spatialBlend, 1.0f);
    m->PlaySound("Reload", true);
    EXPECT_FLOAT_EQ(audio.History().back().spatialBlend, 0.0f);
    m->PlaySound("shot", true);  // names match exactly
    m->PlaySound("Missing", true);
    // Two "Shot" records and one "Reload" make 3; the wrong case and the unknown name add nothing.
    EXPECT_EQ(audio.History().size(), 3u);
}

// The sound switch is 0, yet the records show volume 1, because these sounds play from objects of
// their own. The two "Shot" entries give two such objects.
TEST_F(SoundManagerTest, SoundAtLocationUsesTemporarySourcesAtFullVolume) {
    SoundManager* m = MakeManager(1, 0);
    engine.Step(Time::kFixedStep);
    m->PlaySoundAtLocation("Shot", Vec3(5, 0, 2));
    EXPECT_FLOAT_EQ(effects->spatialBlend, 1.0f);
    EXPECT_EQ(CountObjects(engine, "One shot audio"), 2);
    for (const SilentAudio::Played& p : audio.History()) {
        EXPECT_EQ(p.position, Vec3(5, 0, 2));
        EXPECT_FLOAT_EQ(p.volume, 1.0f) << "the effects switch does not apply";
    }
}

TEST_F(SoundManagerTest, PlayClipMakesAOneShotObjectThatGoesAwayAfterTheClip) {
    SoundManager* m = MakeManager(1, 1);
    m->PlayClip(Clip("bell", 0.5f), Vec3(0, 1, 0), 0.6f, 3);
    // Held as a Ref because it turns false when the object is destroyed, where a plain pointer
    // would dangle in the loop below.
    Ref<GameObject> go = engine.Find("One shot audio");
    ASSERT_TRUE(go);
    const SilentAudio::Played& p = audio.History().back();
    EXPECT_FLOAT_EQ(p.volume, 0.6f);
    EXPECT_FLOAT_EQ(p.minDistance, 3.0f);
    EXPECT_FLOAT_EQ(p.spatialBlend, 1.0f);
    // 40 steps is an upper bound; the loop ends as soon as the object is gone.
    for (int i = 0; i < 40 && go; ++i) engine.Step(Time::kFixedStep);
    EXPECT_FALSE(go);
}

// MakeManager is not used, so Instance has to create the object, and the effects source with it.
// The sound is played without any engine step in between.
TEST_F(SoundManagerTest, ManagerMadeByInstanceHasAnEffectsSource) {
    GlobalValue::SetSoundHandler(1);
    SoundManager* m = SoundManager::Instance();
    EXPECT_EQ(m->gameObject()->name, "SoundManager");
    m->PlayDefaultSound(Clip("buttonClickSound"));  // before its first frame, too
    ASSERT_EQ(audio.History().size(), 1u);
    EXPECT_NE(m->gameObject()->GetComponent<AudioSource>(), nullptr);
}

}  // namespace
