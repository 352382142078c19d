#pragma once
#include <vector>

#include "platform/engine/EngineService.h"

class AudioSource;

// The engine's sources that have voices, and their bookkeeping once a frame: a voice that
// has ended, a volume or pitch change for the back end. Only sources with voices are
// visited; most sources (every character's voice and footsteps) are silent most of the
// time.
class AudioVoices : public EngineService {
public:
    static AudioVoices& Get();

    Stage StepStage() const override { return Stage::Sync; }
    void SystemsStep() override;

    // In no particular order.
    const std::vector<AudioSource*>& Playing() const { return playing_; }
    void Add(AudioSource& source);
    void Remove(AudioSource& source);

private:
    std::vector<AudioSource*> playing_;
};
