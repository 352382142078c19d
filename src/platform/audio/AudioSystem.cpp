#include "platform/audio/AudioSystem.h"

#include <algorithm>

namespace {
AudioBackend*& InstalledBackend() {
    static AudioBackend* backend = nullptr;
    return backend;
}

std::vector<AudioSource*>& Playing() {
    static std::vector<AudioSource*> playing;
    return playing;
}
}  // namespace

void AudioSystem::Install(AudioBackend* backend) { InstalledBackend() = backend; }

AudioBackend* AudioSystem::Backend() { return InstalledBackend(); }

const std::vector<AudioSource*>& AudioSystem::PlayingSources() { return Playing(); }

void AudioSystem::AddPlaying(AudioSource& source) { Playing().push_back(&source); }

void AudioSystem::RemovePlaying(AudioSource& source) {
    auto& list = Playing();
    auto it = std::find(list.begin(), list.end(), &source);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}
