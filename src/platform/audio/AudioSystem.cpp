/*
 * Holds the pointer to the installed back end, without owning it, and passes on the current
 * engine's list of sources with voices.
 */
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
