#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/math/MathTypes.h"

// A back end that plays nothing and remembers what would have played: for tests and
// headless runs. Keeps the most recent `capacity` voices so long runs stay bounded.
class SilentAudio final : public AudioBackend {
public:
    struct Played {
        uint64_t voiceId = 0;
        std::string clip;      // clip name
        std::string object;    // name of the source's scene object
        float volume = 0;      // effective volume when it started (0 when muted)
        float lastVolume = 0;  // effective volume after the latest change
        float pitch = 1;
        float spatialBlend = 0;
        float minDistance = 1;
        bool loop = false;
        bool oneShot = false;
        Vec3 position{0, 0, 0};
        double startTime = 0;  // real clock
        double stopTime = -1;  // real clock; -1 while playing
        bool playing() const { return stopTime < 0; }
    };

    explicit SilentAudio(size_t capacity = 4096) : capacity_(capacity) {}

    void VoiceStarted(const AudioSource& source, const AudioVoice& voice) override;
    void VoiceStopped(const AudioSource& source, const AudioVoice& voice) override;
    void SourceChanged(const AudioSource& source) override;

    // Oldest first.
    const std::deque<Played>& History() const { return played_; }
    // Voices still playing, oldest first.
    std::vector<Played> Playing() const;
    // Every voice of a clip, oldest first.
    std::vector<Played> OfClip(const std::string& clipName) const;
    void Clear() { played_.clear(); }

private:
    Played* ById(uint64_t voiceId);

    size_t capacity_;
    std::deque<Played> played_;
};
