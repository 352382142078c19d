#include "platform/audio/AudioVoices.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

AudioVoices& AudioVoices::Get() { return Engine::Get().Service<AudioVoices>(); }

void AudioVoices::SystemsStep() {
    // Backwards: a source whose last voice ends leaves the list, and the one moved into its
    // place has been visited already.
    for (size_t i = playing_.size(); i-- > 0;)
        if (i < playing_.size()) playing_[i]->UpdateVoices();
}

void AudioVoices::Add(AudioSource& source) { playing_.push_back(&source); }

void AudioVoices::Remove(AudioSource& source) {
    auto it = std::find(playing_.begin(), playing_.end(), &source);
    if (it == playing_.end()) return;
    *it = playing_.back();
    playing_.pop_back();
}
