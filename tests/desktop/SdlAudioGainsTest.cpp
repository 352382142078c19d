/*
 * Checks the left and right gains computed for a sound source from its settings and the listener's
 * position and right-hand direction. Each test places a source, sets its fields and calls the gain
 * function directly with the listener at the origin. The result's x is the left channel and y the
 * right.
 */
#include <gtest/gtest.h>

#include "host/desktop/SdlAudio.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

namespace {
class SdlAudioGainsTest : public ::testing::Test {
protected:
    AudioSource& SourceAt(Vec3 position) {
        GameObject* go = GameObject::Create("Speaker");
        go->transform().SetPosition(position);
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        return *s;
    }
    Engine engine;
    AudioVoice voice;
    const Vec3 right{1, 0, 0};
};

TEST_F(SdlAudioGainsTest, LinearRollOffFadesBetweenMinAndMaxDistance) {
    struct Case {
        float distance, expected;
    };
    // Between 2 and 10 the gain is (10 - distance) / 8, so 6 gives 0.5; outside that range it
    // holds at 1 or 0.
    const Case cases[] = {{0.5f, 1}, {2, 1}, {6, 0.5f}, {10, 0}, {40, 0}};
    AudioSource& s = SourceAt({0, 0, 0});
    s.spatialBlend = 1;
    s.rolloffMode = AudioRolloffMode::Linear;
    s.minDistance = 2;
    s.maxDistance = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        s.transform().SetPosition({0, 0, c.distance});  // straight ahead: no pan
        const Vec2 g = SdlAudio::Gains(s, voice, Vec3(0), right);
        EXPECT_NEAR(g.x, c.expected, 1e-4);
        EXPECT_NEAR(g.y, c.expected, 1e-4);
    }
}

TEST_F(SdlAudioGainsTest, SpatialBlendMixesFlatAndPositionalVolume) {
    AudioSource& s = SourceAt({0, 0, 6});
    s.rolloffMode = AudioRolloffMode::Linear;
    s.minDistance = 2;
    s.maxDistance = 10;
    s.volume = 0.8f;
    s.spatialBlend = 0;
    // With no blend the distance is ignored; at 6 the roll-off alone would halve the volume.
    EXPECT_NEAR(SdlAudio::Gains(s, voice, Vec3(0), right).x, 0.8f, 1e-4);
    s.spatialBlend = 0.5f;  // halfway between full (1) and faded (0.5)
    // The blend gives 0.5 * 1 + 0.5 * 0.5 = 0.75, which volume scales to 0.6.
    EXPECT_NEAR(SdlAudio::Gains(s, voice, Vec3(0), right).x, 0.8f * 0.75f, 1e-4);
    s.mute = true;
    EXPECT_EQ(SdlAudio::Gains(s, voice, Vec3(0), right).x, 0);
}

TEST_F(SdlAudioGainsTest, PositionalSoundPansTowardsItsSide) {
    AudioSource& s = SourceAt({3, 0, 0});
    s.spatialBlend = 1;
    s.minDistance = 5;  // inside: no fading, only panning
    const Vec2 onRight = SdlAudio::Gains(s, voice, Vec3(0), right);
    EXPECT_NEAR(onRight.y, 1, 1e-4);
    EXPECT_NEAR(onRight.x, 0, 1e-4);
    // Turn the listener round: the same source is now on its left.
    const Vec2 onLeft = SdlAudio::Gains(s, voice, Vec3(0), -right);
    EXPECT_NEAR(onLeft.x, 1, 1e-4);
    EXPECT_NEAR(onLeft.y, 0, 1e-4);
}

}  // namespace
