#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioVoice.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/math/MathTypes.h"

struct AudioClip;

// How a positional sound fades between minDistance and maxDistance.
enum class AudioRolloffMode { Logarithmic, Linear };
SNIPER_ENUM_NAMES(AudioRolloffMode, "Logarithmic", "Linear")

// Plays clips from its scene object. Sound runs on the real clock, so a clip keeps
// playing at its own speed whatever the game's time scale is. One main voice (Play,
// replaced by the next Play) plus any number of overlapping one-shots. Disabling or
// destroying the source stops all of its voices.
class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);  // a copy has the settings, not the voices
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;       // read when Play starts the main voice
    float volume = 1;        // 0..1 (values outside are clamped when mixed)
    float pitch = 1;         // playback speed factor; also scales how long a clip lasts
    float spatialBlend = 0;  // 0 = non-spatial, 1 = fully positional
    float dopplerLevel = 1;
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;
    float minDistance = 1;    // metres: full volume inside
    float maxDistance = 500;  // metres: no further fading beyond
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    bool playOnAwake = true;  // play `clip` whenever the source is enabled
    bool mute = false;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Starts `clip` from the beginning, replacing the main voice (one-shots carry on).
    void Play();
    // Plays `oneShotClip` once over whatever is playing, at volume x volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale = 1);
    // Stops the main voice and every one-shot.
    void Stop();
    // True while any voice has not reached its end (a looping main voice never does).
    bool isPlaying() const;
    // Seconds into the main clip, 0 when it is not playing.
    float time() const;
    // What a voice of this source sounds at now: volume clamped to 0..1, 0 when muted.
    float EffectiveVolume(const AudioVoice& voice) const;
    const std::optional<AudioVoice>& MainVoice() const { return main_; }
    const std::vector<AudioVoice>& OneShots() const { return oneShots_; }

    // Plays `clip` once at `position` on a temporary fully positional object named
    // "One shot audio", destroyed after the clip's length. Returns its source (null for no clip).
    static AudioSource* PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vec3 position, float volume = 1,
                                        float minDistance = 1);

private:
    friend class AudioVoices;
    void UpdateVoices();
    AudioVoice StartVoice(std::shared_ptr<AudioClip> voiceClip, float volumeScale, bool oneShot,
                          bool voiceLoop);
    void EndVoice(const AudioVoice& voice);
    bool Playing(const AudioVoice& voice, double now) const;
    bool HasVoices() const { return main_.has_value() || !oneShots_.empty(); }
    void UpdateRegistration();

    std::optional<AudioVoice> main_;
    std::vector<AudioVoice> oneShots_;
    bool registered_ = false;
    // Settings the back end last heard about, so changes made by assignment are reported.
    float reportedVolume_ = 1;
    float reportedPitch_ = 1;
    bool reportedMute_ = false;
};
