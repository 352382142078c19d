#pragma once
#include <memory>
#include <string>
#include <vector>

#include "audio/AdditionalGameSounds.h"
#include "audio/DefaultSounds.h"
#include "core/Singleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/MathTypes.h"

// Music and effects. One effects source (the audio source on this object) plays
// interface and game sounds; the background music is a separate object of the current
// scene, so a scene load ends it. The saved switches MusicHandler and SoundHandler are
// applied as volumes (0 or 1) each time a volume operation runs.
class SoundManager : public Singleton<SoundManager> {
public:
    static constexpr const char* kMusicObjectName = "Background Music";

    Ref<AudioSource> audioSource;  // the effects source, taken before the first frame
    DefaultSounds defaultSounds;
    std::vector<AdditionalGameSounds> additionalGameSounds;
    // Only whether it is empty matters: music starts only when it holds a clip.
    std::vector<std::shared_ptr<AudioClip>> backgroundMusic;
    Ref<GameObject> bgm;  // the current music object, or none
    Ref<AudioSource> bgmAudio;

    void Fields(FieldVisitor& v) override;
    void OnStart() override;

    // Replaces the background music with `audioClip`.
    void StartMusic(std::shared_ptr<AudioClip> audioClip, bool loop_);
    // Music volume = MusicHandler; nothing to do while there is no music.
    void SetVolumeForMusic();
    // Effects volume = SoundHandler.
    void SetVolumeForSound();
    // The settings and pause switches: flip the saved MusicHandler (SoundHandler) between
    // 0 and 1 (any value but 0 counts as on), apply it, and say whether it is now on.
    bool ToggleMusic();
    bool ToggleSound();
    // Plays `c` once, non-spatial, over whatever the effects source is playing.
    void PlayDefaultSound(const std::shared_ptr<AudioClip>& c);
    // Plays every additional sound named `name` once on the effects source.
    void PlaySound(const std::string& name, bool sound2D);
    // Plays every additional sound named `name` once at `location` on a temporary source.
    void PlaySoundAtLocation(const std::string& name, Vec3 location);
    // A game sound at `position` on a temporary positional source, at the effects volume,
    // so the sound switch silences it like the sounds of the effects source.
    void PlayEffectAt(std::shared_ptr<AudioClip> clip, Vec3 position, float minDistance);
    // A temporary "One shot audio" object at `position`, destroyed after the clip's length.
    void PlayClip(std::shared_ptr<AudioClip> clip, Vec3 position, float volume, float minDistance);

private:
    // The effects source; taken early if a sound is asked for before the first frame,
    // and added when the object has none (a manager made by Instance() has none). The
    // switch applies from the first sound on, not only from the first frame.
    AudioSource* EffectsSource();
};
