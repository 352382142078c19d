#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

SNIPER_COMPONENT(AudioListener)

namespace {
// The engine's enabled listeners, oldest first.
struct EnabledListeners final : EngineService {
    std::vector<AudioListener*> list;
};

std::vector<AudioListener*>& Enabled() { return Engine::Get().Service<EnabledListeners>().list; }
}  // namespace

// The engine tears a world down without callbacks, so a listener also forgets itself here.
AudioListener::~AudioListener() { Forget(); }

void AudioListener::OnEnable() {
    Forget();
    Enabled().push_back(this);
    listening_ = true;
}

void AudioListener::OnDisable() { Forget(); }

void AudioListener::Forget() {
    if (!listening_) return;
    std::erase(Enabled(), this);
    listening_ = false;
}

AudioListener* AudioListener::Current() {
    const std::vector<AudioListener*>& enabled = Enabled();
    return enabled.empty() ? nullptr : enabled.back();
}
