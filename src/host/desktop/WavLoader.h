#pragma once
#include <filesystem>
#include <string>

struct AudioClip;

// Fills a clip's samples from its WAV file (any format SDL reads), as interleaved floats
// at the file's own rate and channel count.
class WavLoader {
public:
    // Returns an empty string on success, else why the file could not be used.
    static std::string Load(const std::filesystem::path& file, AudioClip& clip);
};
