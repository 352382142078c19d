/*
 * Checks how audio sources and listeners behave by running them against a silent back end that
 * records voices instead of sounding them. The fixture installs that back end before a test body
 * runs; the tests then make objects, step the engine in 0.1 s frames and compare the source's own
 * state with the back end's record and the system's list of playing sources. The back end's
 * Playing() holds the voices still running, while History() keeps ended ones too. No sound file is
 * read: a clip here is just a name and a length.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudio.h"
#include "platform/engine/Engine.h"

namespace {

std::shared_ptr<AudioClip> Clip(const std::string& name, float length) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->length = length;
    return c;
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { AudioSystem::Install(&audio); }

    AudioSource* MakeSource(const std::string& name = "Speaker") {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }
    // Rounds to whole 0.1 s frames: 0.3 gives 3.5, cut to 3. Without the added half, a product
    // just under a whole number would lose a frame.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 10 + 0.5f); i < n; ++i) engine.Step(0.1f);
    }
    bool Registered(const AudioSource* s) const {
        const auto& list = AudioSystem::PlayingSources();
        return std::find(list.begin(), list.end(), s) != list.end();
    }

    SilentAudio audio;  // outlives the engine, whose sources let go of it as they go
    Engine engine;
};

TEST_F(AudioSourceTest, PlayLastsTheClipLengthOnTheRealClock) {
    AudioSource* s = MakeSource();
    s->clip = Clip("shot", 0.5f);
    s->volume = 0.25f;
    s->pitch = 1.0f;
    Time::SetTimeScale(0);  // sound is not slowed by the game's time scale
    s->Play();
    ASSERT_EQ(audio.Playing().size(), 1u);
    EXPECT_EQ(audio.Playing()[0].clip, "shot");
    EXPECT_FLOAT_EQ(audio.Playing()[0].volume, 0.25f);
    EXPECT_FALSE(audio.Playing()[0].oneShot);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(Registered(s));
    Run(0.3f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.3f, 1e-4);
    Run(0.3f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(audio.Playing().empty());
    EXPECT_FALSE(Registered(s));
}

TEST_F(AudioSourceTest, HigherPitchEndsSooner) {
    AudioSource* s = MakeSource();
    s->clip = Clip("shot", 1.0f);
    s->pitch = 2.0f;
    s->Play();
    // At pitch 2 the 1 s clip lasts 0.5 s, so 0.6 s is past its end; at pitch 1 it would still be
    // playing.
    Run(0.6f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, LoopKeepsPlayingUntilStopped) {
    AudioSource* s = MakeSource();
    s->clip = Clip("music", 0.5f);
    s->loop = true;
    s->Play();
    Run(2.2f);
    EXPECT_TRUE(s->isPlaying());
    // 2.2 s is four laps of the 0.5 s clip and 0.2 s of the fifth.
    EXPECT_NEAR(s->time(), 0.2f, 1e-3);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    // All laps share one voice: looping adds no entry to the history.
    ASSERT_EQ(audio.History().size(), 1u);
    EXPECT_FALSE(audio.History()[0].playing());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndPlayReplacesOnlyTheMainClip) {
    AudioSource* s = MakeSource();
    s->clip = Clip("music", 10);
    s->volume = 0.8f;
    s->Play();
    s->PlayOneShot(Clip("click", 1), 0.5f);
    s->PlayOneShot(Clip("click", 1));
    EXPECT_EQ(audio.Playing().size(), 3u);
    // The one-shot's scale multiplies the source's volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(audio.OfClip("click")[0].volume, 0.4f);
    s->Play();  // restarts the main clip; the clicks carry on
    // OfClip also returns ended voices, oldest first, so the replaced voice is entry 0.
    EXPECT_EQ(audio.OfClip("music").size(), 2u);
    EXPECT_FALSE(audio.OfClip("music")[0].playing());
    EXPECT_EQ(audio.Playing().size(), 3u);
    Run(1.1f);
    EXPECT_EQ(audio.Playing().size(), 1u);
    s->Stop();
    EXPECT_TRUE(audio.Playing().empty());
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClip) {
    AudioSource* s = MakeSource();
    s->Play();
    s->PlayOneShot(nullptr);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(audio.History().empty());
}

TEST_F(AudioSourceTest, MutedOrOutOfRangeVolumesAreHeardSafely) {
    AudioSource* s = MakeSource();
    s->clip = Clip("music", 10);
    s->volume = 5;
    s->Play();
    // The field may hold 5, but the back end is given at most 1.
    EXPECT_FLOAT_EQ(audio.History().back().volume, 1.0f);
    s->mute = true;
    engine.Step(0.1f);
    EXPECT_FLOAT_EQ(audio.History().back().lastVolume, 0.0f) << "a change by assignment reaches the back end";
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsEveryVoice) {
    AudioSource* a = MakeSource();
    a->clip = Clip("music", 10);
    a->Play();
    a->SetEnabled(false);
    EXPECT_FALSE(a->isPlaying());
    AudioSource* b = MakeSource();
    b->PlayOneShot(Clip("click", 10));
    GameObject::Destroy(b->gameObject());
    engine.Step(0.1f);
    EXPECT_TRUE(audio.Playing().empty());
    EXPECT_TRUE(AudioSystem::PlayingSources().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabled) {
    GameObject* go = GameObject::Create("Ambience");
    // The object stays inactive until the clip is set, so the source is first enabled with
    // something to play. Play() is not called and no setting is changed, so this is the default
    // behaviour.
    go->SetActive(false);
    AudioSource* s = go->AddComponent<AudioSource>();
    s->clip = Clip("wind", 3);
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, ClipAtPointIsATemporaryPositionalObject) {
    AudioSource* s = AudioSource::PlayClipAtPoint(Clip("boom", 0.5f), Vec3(1, 2, 3), 0.7f, 4);
    ASSERT_NE(s, nullptr);
    // The Ref turns false once the object is destroyed, which a raw pointer could not show: with a
    // 0.5 s clip it holds at 0.3 s and is empty at 0.6 s.
    Ref<GameObject> go = s->gameObject();
    EXPECT_EQ(go->name, "One shot audio");
    const SilentAudio::Played& p = audio.History().back();
    EXPECT_EQ(p.position, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(p.spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(p.volume, 0.7f);
    EXPECT_FLOAT_EQ(p.minDistance, 4.0f);
    Run(0.3f);
    EXPECT_TRUE(go);
    Run(0.3f);
    EXPECT_FALSE(go);
    EXPECT_TRUE(audio.Playing().empty());
    EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, Vec3(0, 0, 0)), nullptr);
}

TEST_F(AudioSourceTest, TheMostRecentlyEnabledListenerListens) {
    EXPECT_EQ(AudioListener::Current(), nullptr);
    AudioListener* menu = GameObject::Create("MenuCamera")->AddComponent<AudioListener>();
    AudioListener* scope = GameObject::Create("ScopeCamera")->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::Current(), scope);
    scope->SetEnabled(false);
    EXPECT_EQ(AudioListener::Current(), menu);
}

}  // namespace
