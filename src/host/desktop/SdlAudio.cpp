/*
 * Turns voice start, stop and change events into entries of a shared voice list, which SDL's audio
 * thread mixes into the output. The calling side works out target gains and playback rates; the
 * callback reads samples, ramps gains and removes finished voices. Both sides touch the list, so
 * edits here happen under the device lock, which SDL also holds while the callback runs. A stopped
 * voice stays listed for one more buffer to fade, and the callback then erases it.
 */
#include "host/desktop/SdlAudio.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "host/desktop/StderrCapture.h"
#include "host/desktop/WavLoader.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace {
constexpr int kChannels = 2;
constexpr Uint16 kBufferFrames = 1024;
}  // namespace

namespace {
// The first line of what a back end printed, for a one-line message.
std::string FirstLine(const std::string& text) {
    // Leading blank lines and spaces are skipped, so "\n warn: x\nmore" gives "warn: x"; text of
    // nothing but whitespace gives an empty string.
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return "";
    const size_t end = text.find_first_of("\r\n", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
}  // namespace

SdlAudio::SdlAudio(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {
    // The back ends (ALSA, PulseAudio, ...) print their own complaints while SDL tries
    // them; they are held here and said once through the log.
    StderrCapture capture;
    Open();
    const std::string said = FirstLine(capture.Finish());
    if (!said.empty()) backEndSaid_ = said;
}

void SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    SDL_AudioSpec want{};
    want.freq = deviceRate_;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = kBufferFrames;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the rate may differ from the request; SDL converts the rest, so the callback can rely
    // on interleaved stereo floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        error_ = SDL_GetError();
        // Undone here because the destructor returns early when there is no device.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Retarget divides by the rate actually obtained, otherwise sounds would play at the wrong
    // pitch.
    deviceRate_ = have.freq;
    voices_.reserve(64);
    // A device opens paused, so the callback first runs after the rate and the list are ready.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    if (!device_) return;
    // Closing ends the callback before the voice list it reads is destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::EnsureLoaded(AudioClip& clip) {
    if (!clip.samples.empty()) return true;
    // No samples and no path also marks a clip that failed earlier, so it is refused without a
    // second warning.
    if (clip.path.empty()) return false;
    const std::string error = WavLoader::Load(root_ / clip.path, clip);
    if (!error.empty()) {
        Log::Warning("Sound '" + clip.name + "' (" + clip.path + ") cannot be played: " + error);
        // Remember the failure as silence, so it is reported once.
        clip.path.clear();
        return false;
    }
    return true;
}

void SdlAudio::Listener(Vec3& position, Vec3& right) {
    const Component* ears = AudioListener::Current();
    if (!ears) ears = Camera::main();
    // With neither a listener nor a camera, the ears sit at the origin with +X to their right.
    position = ears ? ears->transform().position() : Vec3(0);
    right = ears ? ears->transform().right() : Vec3(1, 0, 0);
}

Vec2 SdlAudio::Gains(const AudioSource& source, const AudioVoice& voice, Vec3 listener, Vec3 listenerRight) {
    const float volume = source.EffectiveVolume(voice);
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    if (blend <= 0) return {volume, volume};
    const Vec3 offset = source.transform().position() - listener;
    const float distance = glm::length(offset);
    // The floor avoids a zero divisor, and the far limit is never below the near one.
    const float minD = std::max(source.minDistance, 0.001f);
    const float maxD = std::max(source.maxDistance, minD);
    float fade = 1;
    if (distance > minD) {
        // With distances 1 to 11, linear gives 0.5 at 6 and 0 from 11 on. The other curve gives
        // 1/4 at 4 and stops falling at 1/11.
        if (source.rolloffMode == AudioRolloffMode::Linear)
            fade = maxD > minD ? std::clamp(1 - (distance - minD) / (maxD - minD), 0.0f, 1.0f) : 0.0f;
        else
            fade = minD / std::min(distance, maxD);
    }
    // The blend mixes flat and faded volume: blend 0.5 with fade 0.5 gives 0.75 of the volume.
    const float gain = volume * (1 - blend + blend * fade);
    // Pan runs from -1 (left) to 1 (right) and lowers the far ear without boosting the near one:
    // 0.5 gives left 0.5, right 1. At the listener's own position there is no direction, so it
    // stays centred.
    const float pan = distance > 1e-4f ? blend * glm::dot(offset / distance, listenerRight) : 0.0f;
    return {gain * std::min(1.0f, 1 - pan), gain * std::min(1.0f, 1 + pan)};
}

void SdlAudio::SetVolumes(float music, float effects) {
    // Just stored; playing voices pick the new values up at their next Retarget, which Update
    // runs.
    musicVolume_ = std::clamp(music, 0.0f, 1.0f);
    effectsVolume_ = std::clamp(effects, 0.0f, 1.0f);
}

// Needs a non-null source and a clip. Hold the device lock if the mix is already in the list.
void SdlAudio::Retarget(Mix& mix, Vec3 listener, Vec3 right) const {
    const bool music = mix.source->gameObject()->name == SoundManager::kMusicObjectName;
    mix.gain = Gains(*mix.source, mix.voice, listener, right) * (music ? musicVolume_ : effectsVolume_);
    const float clipRate = static_cast<float>(mix.voice.clip->sampleRate);
    // Clip frames to advance per device frame: pitch 1 with a 44100 Hz clip on a 48000 Hz device
    // gives 0.91875. A negative pitch counts as 0.
    mix.rate = std::max(mix.source->pitch, 0.0f) * clipRate / static_cast<float>(deviceRate_);
}

void SdlAudio::VoiceStarted(const AudioSource& source, const AudioVoice& voice) {
    // Loading comes before the lock, so reading a file does not hold up the callback. The channel
    // count is checked after loading, as the mixer divides by it.
    if (!device_ || !voice.clip || !EnsureLoaded(*voice.clip) || voice.clip->channels <= 0) return;
    Mix mix{voice, &source};
    Vec3 listener, right;
    Listener(listener, right);
    Retarget(mix, listener, right);
    // Starts at full target gain; ramping up from zero would soften the sound's attack.
    mix.current = mix.gain;
    SDL_LockAudioDevice(device_);
    voices_.push_back(std::move(mix));
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::VoiceStopped(const AudioSource&, const AudioVoice& voice) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    for (Mix& m : voices_)
        if (m.voice.id == voice.id) {
            // Clearing the source makes Update and SourceChanged skip this voice, so its zero gain
            // stays and the source is not read again.
            m.source = nullptr;
            m.gain = {0, 0};
        }
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::SourceChanged(const AudioSource& source) {
    if (!device_) return;
    Vec3 listener, right;
    Listener(listener, right);
    SDL_LockAudioDevice(device_);
    for (Mix& m : voices_)
        if (m.source == &source) Retarget(m, listener, right);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Update() {
    if (!device_) return;
    Vec3 listener, right;
    Listener(listener, right);
    SDL_LockAudioDevice(device_);
    for (Mix& m : voices_)
        if (m.source) Retarget(m, listener, right);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Callback(void* self, Uint8* stream, int bytes) {
    auto* out = reinterpret_cast<float*>(stream);
    // A frame is one left and one right float, so 8192 bytes are 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * kChannels);
    std::fill(out, out + frames * kChannels, 0.0f);
    static_cast<SdlAudio*>(self)->MixInto(out, frames);
}

void SdlAudio::MixInto(float* out, int frames) {
    for (Mix& m : voices_) {
        const AudioClip& clip = *m.voice.clip;
        const auto channels = static_cast<size_t>(clip.channels);
        const double length = static_cast<double>(clip.samples.size() / channels);
        // Spreads the gain change evenly over the buffer: 1 to 0 in 1024 frames moves by -1/1024
        // per frame.
        const Vec2 step = (m.gain - m.current) / static_cast<float>(frames);
        Vec2 g = m.current;
        for (int f = 0; f < frames && !m.done; ++f) {
            if (m.cursor >= length) {
                // A clip shorter than one frame ends even when looping, as there is nothing to
                // wrap around.
                if (!m.voice.loop || length < 1) {
                    m.done = true;
                    break;
                }
                // Keeps the fraction so the loop has no jump: cursor 100.4 in 100 frames continues
                // at 0.4.
                m.cursor = std::fmod(m.cursor, length);
            }
            // Linear interpolation between neighbouring frames keeps pitched sounds smooth.
            const auto i = static_cast<size_t>(m.cursor);
            // The last frame blends into the first when looping, else into itself, so reads stay
            // inside the clip.
            const size_t next = i + 1 < static_cast<size_t>(length) ? i + 1 : (m.voice.loop ? 0 : i);
            const float t = static_cast<float>(m.cursor - static_cast<double>(i));
            const float* a = &clip.samples[i * channels];
            const float* b = &clip.samples[next * channels];
            const float left = a[0] + (b[0] - a[0]) * t;
            const float right = channels > 1 ? a[1] + (b[1] - a[1]) * t : left;
            g += step;
            out[2 * f] += left * g.x;
            out[2 * f + 1] += right * g.y;
            m.cursor += m.rate;
        }
        // Set exactly, so rounding in the ramp does not build up.
        m.current = m.gain;
        // A stopped voice has faded to silence over this buffer.
        if (!m.source) m.done = true;
    }
    std::erase_if(voices_, [](const Mix& m) { return m.done; });
    // Voices add up and can exceed full scale, so the sum is limited once at the end.
    for (int i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}
