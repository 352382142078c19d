#pragma once
#include <string>
#include <vector>

// A sound from the content folder (WAV), by name. `length` is in seconds. Samples are
// filled when a back end that plays sound loads the file; headless runs only need the
// length. `path` is relative to content/.
struct AudioClip {
    std::string name;
    std::string path;
    float length = 0;
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> samples;  // interleaved, -1..1
};
