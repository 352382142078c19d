/*
 * Plays effects through one reusable source or short-lived positional ones, and music through an
 * object of its own. EffectsSource finds or adds the shared source on demand, so the play methods
 * work in any order, even before OnStart. The saved switches are turned into volumes by the two
 * SetVolume methods, which the toggles call after saving.
 */
#include "audio/SoundManager.h"

#include "core/GlobalValue.h"
#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(SoundManager)

void SoundManager::Fields(FieldVisitor& v) {
    Singleton<SoundManager>::Fields(v);
    v.Field("defaultSounds", defaultSounds);
    v.Field("additionalGameSounds", additionalGameSounds);
    v.Field("backgroundMusic", backgroundMusic);
}

void SoundManager::OnStart() {
    EffectsSource();
    SetVolumeForMusic();
    SetVolumeForSound();
}

void SoundManager::StartMusic(std::shared_ptr<AudioClip> audioClip, bool loop_) {
    // Returns before the old music is touched, so with an empty list the current track plays on.
    if (backgroundMusic.empty()) return;
    if (bgm) GameObject::Destroy(bgm.Get());
    GameObject* music = GameObject::Create(kMusicObjectName);
    AudioSource* source = music->AddComponent<AudioSource>();
    bgm = music;
    bgmAudio = source;
    source->loop = loop_;
    source->spatialBlend = 0;
    // Works through bgmAudio, so it must follow that assignment. It precedes Play so that
    // switched-off music starts silent; the track still runs and becomes audible once the switch
    // is turned on.
    SetVolumeForMusic();
    source->clip = std::move(audioClip);
    source->Play();
}

void SoundManager::SetVolumeForMusic() {
    if (bgmAudio) bgmAudio->volume = static_cast<float>(GlobalValue::MusicHandler());
}

void SoundManager::SetVolumeForSound() {
    EffectsSource()->volume = static_cast<float>(GlobalValue::SoundHandler());
}

bool SoundManager::ToggleMusic() {
    // A saved 0 turns on and becomes 1; anything else becomes 0.
    const bool on = GlobalValue::MusicHandler() == 0;
    GlobalValue::SetMusicHandler(on ? 1 : 0);
    SetVolumeForMusic();
    return on;
}

bool SoundManager::ToggleSound() {
    const bool on = GlobalValue::SoundHandler() == 0;
    GlobalValue::SetSoundHandler(on ? 1 : 0);
    SetVolumeForSound();
    return on;
}

void SoundManager::PlayDefaultSound(const std::shared_ptr<AudioClip>& c) {
    AudioSource* source = EffectsSource();
    // The blend stays on the shared source after a call, so it is set again here in case a spatial
    // sound was played before.
    source->spatialBlend = 0;
    source->PlayOneShot(c);
}

void SoundManager::PlaySound(const std::string& name, bool sound2D) {
    AudioSource* source = EffectsSource();
    source->spatialBlend = sound2D ? 0.0f : 1.0f;
    for (const AdditionalGameSounds& s : additionalGameSounds)
        if (s.soundName == name) source->PlayOneShot(s.sound);
}

void SoundManager::PlaySoundAtLocation(const std::string& name, Vec3 location) {
    EffectsSource()->spatialBlend = 1;
    for (const AdditionalGameSounds& s : additionalGameSounds)
        if (s.soundName == name) AudioSource::PlayClipAtPoint(s.sound, location);
}

void SoundManager::PlayEffectAt(std::shared_ptr<AudioClip> clip, Vec3 position, float minDistance) {
    // The volume is passed as a number when the sound starts, so the switch is read at that
    // moment.
    AudioSource::PlayClipAtPoint(std::move(clip), position, EffectsSource()->volume, minDistance);
}

void SoundManager::PlayClip(std::shared_ptr<AudioClip> clip, Vec3 position, float volume, float minDistance) {
    AudioSource::PlayClipAtPoint(std::move(clip), position, volume, minDistance);
}

AudioSource* SoundManager::EffectsSource() {
    if (!audioSource) {
        AudioSource* own = gameObject()->GetComponent<AudioSource>();
        // A source already on the object is preferred, which keeps its authored settings apart
        // from the volume set below.
        audioSource = own ? own : gameObject()->AddComponent<AudioSource>();
        audioSource->volume = static_cast<float>(GlobalValue::SoundHandler());
    }
    return audioSource.Get();
}
