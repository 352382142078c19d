#pragma once
#include <vector>

class AudioBackend;
class AudioSource;

// The current engine's audio back end and the sources that are playing now.
class AudioSystem {
public:
    // The back end must outlive its installation (or the engine); nullptr (a new engine's)
    // drops every event.
    static void Install(AudioBackend* backend);
    static AudioBackend* Backend();
    // The current engine's sources with at least one voice, in no particular order.
    static const std::vector<AudioSource*>& PlayingSources();
};
