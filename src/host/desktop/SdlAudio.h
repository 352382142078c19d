#pragma once
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioVoice.h"
#include "platform/math/MathTypes.h"

// The desktop back end: mixes every playing voice into one SDL audio device (float,
// stereo). Positional sources fade with distance from the listener (the enabled audio
// listener, else the main camera) and pan towards their side. Clips load from the
// content folder on first play.
class SdlAudio final : public AudioBackend {
public:
    explicit SdlAudio(std::filesystem::path contentRoot);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // False (with `error()`) when no audio device could be opened.
    bool ok() const { return device_ != 0; }
    const std::string& error() const { return error_; }
    // The first line the sound system's back end printed while opening; empty if none.
    const std::string& backEndSaid() const { return backEndSaid_; }

    void VoiceStarted(const AudioSource& source, const AudioVoice& voice) override;
    void VoiceStopped(const AudioSource& source, const AudioVoice& voice) override;
    void SourceChanged(const AudioSource& source) override;
    // The options' volumes, 0..1: the background music's and every other sound's.
    void SetVolumes(float music, float effects);
    // Follows moving sources and the listener; once per frame.
    void Update();

    // Left and right gain of a voice heard from a listener at `listener` facing with
    // `listenerRight` as its right: volume, distance roll-off and pan.
    static Vec2 Gains(const AudioSource& source, const AudioVoice& voice, Vec3 listener, Vec3 listenerRight);

private:
    struct Mix {
        AudioVoice voice;
        const AudioSource* source;  // null once the voice stopped (it fades out, then goes)
        double cursor = 0;          // frames into the clip
        float rate = 1;             // clip frames per device frame, pitch included
        Vec2 gain{0, 0};            // target
        Vec2 current{0, 0};         // ramped towards gain each buffer, so changes do not click
        bool done = false;
    };
    void Open();
    static void Callback(void* self, Uint8* stream, int bytes);
    void MixInto(float* out, int frames);
    bool EnsureLoaded(AudioClip& clip);
    void Retarget(Mix& mix, Vec3 listener, Vec3 right) const;
    static void Listener(Vec3& position, Vec3& right);

    std::filesystem::path root_;
    SDL_AudioDeviceID device_ = 0;
    int deviceRate_ = 48000;
    std::string error_;
    std::string backEndSaid_;
    float musicVolume_ = 1, effectsVolume_ = 1;
    std::vector<Mix> voices_;  // guarded by the device lock
};
