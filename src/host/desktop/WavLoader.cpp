/*
 * Reads a WAV file through SDL, converts its samples to native-endian 32-bit floats and copies
 * them into the clip with their format and length. The clip is not touched until the conversion
 * has succeeded.
 */
#include "host/desktop/WavLoader.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/audio/AudioClip.h"

std::string WavLoader::Load(const std::filesystem::path& file, AudioClip& clip) {
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &spec, &data, &length)) return SDL_GetError();
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels,
                          spec.freq) < 0) {
        SDL_FreeWAV(data);
        return SDL_GetError();
    }
    // SDL converts in place, so the buffer needs room for the grown data: 16-bit samples double in
    // size as floats.
    std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return SDL_GetError();
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    clip.samples.resize(bytes / sizeof(float));
    std::memcpy(clip.samples.data(), buffer.data(), clip.samples.size() * sizeof(float));
    clip.channels = spec.channels;
    clip.sampleRate = spec.freq;
    // The length counts frames, not samples: 88200 stereo floats at 44100 Hz are 44100 frames, one
    // second.
    if (clip.channels > 0 && clip.sampleRate > 0)
        clip.length = static_cast<float>(clip.samples.size() / static_cast<size_t>(clip.channels)) /
                      static_cast<float>(clip.sampleRate);
    return {};
}
