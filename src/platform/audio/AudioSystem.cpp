/*
 * Keeps one back end pointer per engine as an engine service, so Install and Backend act on the
 * current engine; the playing list is read from AudioVoices.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioVoices.h"
#include "platform/engine/Engine.h"

namespace {
struct InstalledBackend final : EngineService {
    AudioBackend* backend = nullptr;
};

AudioBackend*& Installed() { return Engine::Get().Service<InstalledBackend>().backend; }
}  // namespace

void AudioSystem::Install(AudioBackend* backend) { Installed() = backend; }

AudioBackend* AudioSystem::Backend() { return Installed(); }

const std::vector<AudioSource*>& AudioSystem::PlayingSources() { return AudioVoices::Get().Playing(); }
