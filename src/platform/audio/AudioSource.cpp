/*
 * Starts, times and ends the voices of one source and tells the installed back end about each
 * step. Play and PlayOneShot create voices through StartVoice; Stop, a later Play or the per-frame
 * UpdateVoices ends them through EndVoice. A voice carries its start time and duration on the real
 * clock, and comparing those with the present time decides whether it still plays. Methods that
 * add or drop voices finish with UpdateRegistration, which keeps the source in AudioVoices just
 * while it has voices.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioVoices.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

SNIPER_COMPONENT(AudioSource)

namespace {
uint64_t NextVoiceId() {
    static uint64_t next = 1;
    return next++;
}

// A stalled or reversed pitch would make a clip last forever; treat it as very slow instead.
constexpr float kMinRate = 0.01f;
}  // namespace

// registered_ must not be copied either: a copy that began with it true would find it equal to
// `want` on its first Play and would not be added to AudioVoices.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      loop(other.loop),
      volume(other.volume),
      pitch(other.pitch),
      spatialBlend(other.spatialBlend),
      dopplerLevel(other.dopplerLevel),
      bypassEffects(other.bypassEffects),
      bypassListenerEffects(other.bypassListenerEffects),
      bypassReverbZones(other.bypassReverbZones),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance),
      rolloffMode(other.rolloffMode),
      playOnAwake(other.playOnAwake),
      mute(other.mute) {}

AudioSource::~AudioSource() {
    // The engine tears a world down without callbacks; the back end must still let go.
    Stop();
}

void AudioSource::Fields(FieldVisitor& v) {
    v.Field("clip", clip);
    v.Field("loop", loop);
    v.Field("volume", volume);
    v.Field("pitch", pitch);
    v.Field("spatialBlend", spatialBlend);
    v.Field("dopplerLevel", dopplerLevel);
    v.Field("bypassEffects", bypassEffects);
    v.Field("bypassListenerEffects", bypassListenerEffects);
    v.Field("bypassReverbZones", bypassReverbZones);
    v.Field("minDistance", minDistance);
    v.Field("maxDistance", maxDistance);
    v.Field("rolloffMode", rolloffMode);
    v.Field("playOnAwake", playOnAwake);
    v.Field("mute", mute);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// Once a frame while the source has voices (AudioVoices), not as a per-frame call of every
// source.
void AudioSource::UpdateVoices() {
    const double now = Time::realtimeAsDouble();
    // The voice leaves main_ before the back end hears of its end, so a back end that looks at
    // MainVoice() during VoiceStopped does not find it there.
    if (main_ && !Playing(*main_, now)) {
        AudioVoice ended = std::move(*main_);
        main_.reset();
        EndVoice(ended);
    }
    for (size_t i = 0; i < oneShots_.size();) {
        if (Playing(oneShots_[i], now)) {
            ++i;
            continue;
        }
        AudioVoice ended = std::move(oneShots_[i]);
        // `i` stays put after an erase, because the next one-shot has moved into its place.
        oneShots_.erase(oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
        EndVoice(ended);
    }
    if (HasVoices() && (volume != reportedVolume_ || pitch != reportedPitch_ || mute != reportedMute_)) {
        reportedVolume_ = volume;
        reportedPitch_ = pitch;
        reportedMute_ = mute;
        if (AudioBackend* b = AudioSystem::Backend()) b->SourceChanged(*this);
    }
    UpdateRegistration();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
    if (main_) {
        AudioVoice old = std::move(*main_);
        main_.reset();
        EndVoice(old);
    }
    if (clip) main_ = StartVoice(clip, 1, false, loop);
    UpdateRegistration();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale) {
    if (!oneShotClip) return;
    oneShots_.push_back(StartVoice(std::move(oneShotClip), volumeScale, true, false));
    UpdateRegistration();
}

void AudioSource::Stop() {
    if (main_) {
        AudioVoice old = std::move(*main_);
        main_.reset();
        EndVoice(old);
    }
    while (!oneShots_.empty()) {
        AudioVoice old = std::move(oneShots_.back());
        oneShots_.pop_back();
        EndVoice(old);
    }
    UpdateRegistration();
}

bool AudioSource::isPlaying() const {
    // Voices past their end stay stored until the next UpdateVoices, so holding one is not enough
    // and the clock is checked too.
    if (!HasVoices() || !Engine::HasCurrent()) return false;
    const double now = Time::realtimeAsDouble();
    if (main_ && Playing(*main_, now)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const AudioVoice& v) { return Playing(v, now); });
}

float AudioSource::time() const {
    if (!main_ || !main_->clip || !Engine::HasCurrent()) return 0;
    const double now = Time::realtimeAsDouble();
    if (!Playing(*main_, now)) return 0;
    const double rate = std::max(std::abs(pitch), kMinRate);
    // A looping 3 s clip started 7 s ago gives 1 at pitch 1, and 2 at pitch 2 (14 s of clip). The
    // length test below keeps fmod away from a zero divisor, which would give NaN.
    const double t = (now - main_->startTime) * rate;
    const double length = main_->clip->length;
    return static_cast<float>(main_->loop && length > 0 ? std::fmod(t, length) : t);
}

float AudioSource::EffectiveVolume(const AudioVoice& voice) const {
    // Clamped after the product: volume 0.5 at scale 2 gives 1, and 0.8 at scale 2 gives 1.6, cut
    // to 1.
    return mute ? 0.0f : std::clamp(volume * voice.volumeScale, 0.0f, 1.0f);
}

AudioSource* AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vec3 position, float volume,
                                          float minDistance) {
    if (!clip) return nullptr;
    GameObject* go = GameObject::Create("One shot audio");
    go->transform().SetPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    source->spatialBlend = 1;
    source->volume = volume;
    source->minDistance = minDistance;
    // Set after AddComponent, so if OnEnable runs in there it finds no clip and starts nothing;
    // the Play below then starts the one voice with the settings in place.
    source->clip = clip;
    source->Play();
    GameObject::Destroy(go, clip->length);
    return source;
}

AudioVoice AudioSource::StartVoice(std::shared_ptr<AudioClip> voiceClip, float volumeScale, bool oneShot,
                                   bool voiceLoop) {
    AudioVoice v;
    v.id = NextVoiceId();
    // Must read the length before voiceClip is moved into the voice. A 2 s clip lasts 1 s at pitch
    // 2 or -2, and 200 s at pitch 0, where kMinRate applies.
    v.duration = voiceClip->length / std::max(std::abs(pitch), kMinRate);
    v.clip = std::move(voiceClip);
    v.volumeScale = volumeScale;
    v.oneShot = oneShot;
    v.loop = voiceLoop;
    v.startTime = Time::realtimeAsDouble();
    reportedVolume_ = volume;
    reportedPitch_ = pitch;
    reportedMute_ = mute;
    if (AudioBackend* b = AudioSystem::Backend()) b->VoiceStarted(*this, v);
    return v;
}

void AudioSource::EndVoice(const AudioVoice& voice) {
    if (AudioBackend* b = AudioSystem::Backend()) b->VoiceStopped(*this, voice);
}

bool AudioSource::Playing(const AudioVoice& voice, double now) const {
    return voice.loop || now - voice.startTime < voice.duration;
}

void AudioSource::UpdateRegistration() {
    const bool want = HasVoices();
    // AudioVoices::Add does not look for an existing entry, so it must run only on the change from
    // no voices to some, or the source would be listed twice.
    if (want == registered_) return;
    registered_ = want;
    if (want)
        AudioVoices::Get().Add(*this);
    else
        AudioVoices::Get().Remove(*this);
}
