#pragma once
#include <cstdint>
#include <memory>

struct AudioClip;

// One sound playing on an audio source: its main clip or one of its overlapping one-shots.
struct AudioVoice {
    uint64_t id = 0;  // unique for the run
    std::shared_ptr<AudioClip> clip;
    float volumeScale = 1;  // one-shot scale on top of the source's volume
    bool oneShot = false;
    bool loop = false;
    double startTime = 0;  // real clock, seconds
    double duration = 0;   // real seconds of one pass through the clip at the start pitch
};
