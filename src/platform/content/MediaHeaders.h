#pragma once
#include <filesystem>
#include <string>

struct Picture;
struct AudioClip;

// Reads only what the engine needs from picture and sound files: the size of a PNG from
// its header chunk, and the format and length of a WAV from its chunk table. Pixels and
// samples are left to the back ends that draw and play them.
class MediaHeaders {
public:
    // Fills width and height; false with the reason in `error`.
    static bool ReadPng(const std::filesystem::path& file, Picture& picture, std::string& error);
    // Fills channels, sampleRate and length (seconds); false with the reason in `error`.
    static bool ReadWav(const std::filesystem::path& file, AudioClip& clip, std::string& error);
};
