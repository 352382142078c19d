#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(AudioListener)

namespace {
std::vector<AudioListener*>& Enabled() {
    static std::vector<AudioListener*> enabled;
    return enabled;
}

void Forget(AudioListener* listener) { std::erase(Enabled(), listener); }
}  // namespace

// The engine tears a world down without callbacks, so a listener also forgets itself here.
AudioListener::~AudioListener() { Forget(this); }

void AudioListener::OnEnable() {
    Forget(this);
    Enabled().push_back(this);
}

void AudioListener::OnDisable() { Forget(this); }

AudioListener* AudioListener::Current() { return Enabled().empty() ? nullptr : Enabled().back(); }
