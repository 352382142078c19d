#pragma once
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Fields.h"

// A game sound played by name (several entries may share a name; all of them play).
struct AdditionalGameSounds {
    std::string soundName;
    std::shared_ptr<AudioClip> sound;

    void Fields(FieldVisitor& v) {
        v.Field("soundName", soundName);
        v.Field("sound", sound);
    }
};
