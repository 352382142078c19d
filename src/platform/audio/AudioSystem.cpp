#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioVoices.h"

namespace {
AudioBackend*& InstalledBackend() {
    static AudioBackend* backend = nullptr;
    return backend;
}
}  // namespace

void AudioSystem::Install(AudioBackend* backend) { InstalledBackend() = backend; }

AudioBackend* AudioSystem::Backend() { return InstalledBackend(); }

const std::vector<AudioSource*>& AudioSystem::PlayingSources() { return AudioVoices::Get().Playing(); }

void AudioSystem::AddPlaying(AudioSource& source) { AudioVoices::Get().Add(source); }

void AudioSystem::RemovePlaying(AudioSource& source) { AudioVoices::Get().Remove(source); }
