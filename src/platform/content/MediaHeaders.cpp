/*
 * Checks the leading bytes of a PNG or walks the chunks of a WAV, and turns a few header fields
 * into the size, or the format and duration, that the engine keeps. Numbers are assembled byte by
 * byte in the order each format uses, so the machine's own byte order does not matter. The WAV
 * walk has to meet the format chunk before the sample chunk, because the duration needs both.
 * Picture and clip are written only after the checks pass, so a failed read leaves them as they
 * were.
 */
#include "platform/content/MediaHeaders.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Picture.h"

namespace {

// The casts come before the shifts because a byte would otherwise promote to signed int, which a
// shift by 24 can overflow. Bytes 00 00 01 00 give 256 here and 65536 in LittleEndian32.
uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint32_t LittleEndian32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t LittleEndian16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

constexpr uint16_t kWavPcm = 1;
constexpr uint16_t kWavFloat = 3;
constexpr uint16_t kWavExtensible = 0xFFFE;

struct WavFormat {
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
};

// Expects the stream just past the chunk's 8-byte head and, on success, leaves it at the start of
// the next chunk.
bool ReadFmtChunk(std::ifstream& in, uint32_t size, WavFormat& fmt, std::string& error) {
    std::array<unsigned char, 16> b{};
    if (size < b.size() || !in.read(reinterpret_cast<char*>(b.data()), b.size())) {
        error = "not a WAV file: its \"fmt \" chunk is too short";
        return false;
    }
    fmt.format = LittleEndian16(&b[0]);
    fmt.channels = LittleEndian16(&b[2]);
    fmt.sampleRate = LittleEndian32(&b[4]);
    fmt.blockAlign = LittleEndian16(&b[12]);
    if (fmt.format != kWavPcm && fmt.format != kWavFloat && fmt.format != kWavExtensible) {
        error = "unsupported WAV encoding " + std::to_string(fmt.format) + " (use PCM or float samples)";
        return false;
    }
    if (fmt.channels == 0 || fmt.sampleRate == 0 || fmt.blockAlign == 0) {
        error = "not a WAV file: its format has no channels, rate or frame size";
        return false;
    }
    // Skips what follows the 16 bytes read, plus the pad byte of an odd size: a size of 18 skips
    // 2, a size of 17 skips 1 + 1.
    in.seekg(std::streamoff(size - b.size() + (size & 1)), std::ios::cur);
    return true;
}

}  // namespace

bool MediaHeaders::ReadPng(const std::filesystem::path& file, Picture& picture, std::string& error) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::ifstream in(file, std::ios::binary);
    // Holds the 8-byte signature, the first chunk's length and type, then width and height, 4
    // bytes each.
    std::array<unsigned char, 24> h{};
    if (!in || !in.read(reinterpret_cast<char*>(h.data()), h.size()) ||
        std::memcmp(h.data(), kSignature, sizeof kSignature) != 0) {
        error = "not a PNG file";
        return false;
    }
    if (BigEndian32(&h[8]) != 13 || std::memcmp(&h[12], "IHDR", 4) != 0) {
        error = "not a PNG file: it does not start with an IHDR chunk";
        return false;
    }
    const uint32_t width = BigEndian32(&h[16]), height = BigEndian32(&h[20]);
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) {
        error = "PNG size " + std::to_string(width) + "x" + std::to_string(height) + " is not valid";
        return false;
    }
    picture.width = int(width);
    picture.height = int(height);
    return true;
}

bool MediaHeaders::ReadWav(const std::filesystem::path& file, AudioClip& clip, std::string& error) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff fileSize = in ? std::streamoff(in.tellg()) : 0;
    in.seekg(0);
    std::array<unsigned char, 12> riff{};
    if (!in || !in.read(reinterpret_cast<char*>(riff.data()), riff.size()) ||
        std::memcmp(&riff[0], "RIFF", 4) != 0 || std::memcmp(&riff[8], "WAVE", 4) != 0) {
        error = "not a WAV file";
        return false;
    }
    WavFormat fmt;
    std::array<unsigned char, 8> chunk{};
    while (in.read(reinterpret_cast<char*>(chunk.data()), chunk.size())) {
        const uint32_t size = LittleEndian32(&chunk[4]);
        if (std::memcmp(&chunk[0], "fmt ", 4) == 0) {
            if (!ReadFmtChunk(in, size, fmt, error)) return false;
            continue;
        }
        if (std::memcmp(&chunk[0], "data", 4) == 0) {
            // ReadFmtChunk refuses zero channels, so zero here means that no format chunk has come
            // yet.
            if (fmt.channels == 0) break;
            // A truncated file (or a streamed one with a placeholder size) holds less.
            const std::streamoff available = fileSize - std::streamoff(in.tellg());
            const std::streamoff bytes =
                std::min<std::streamoff>(size, std::max<std::streamoff>(available, 0));
            clip.channels = fmt.channels;
            clip.sampleRate = int(fmt.sampleRate);
            // The integer division drops a partial frame: 176402 bytes at 4 per frame make 44100
            // frames, which is 1 second at 44100 Hz. ReadFmtChunk has already refused zero for
            // both divisors.
            clip.length = float(double(bytes / fmt.blockAlign) / fmt.sampleRate);
            return true;
        }
        in.seekg(std::streamoff(size) + (size & 1), std::ios::cur);  // chunks are padded to even sizes
    }
    error = fmt.channels == 0 ? "not a WAV file: no \"fmt \" chunk before the samples"
                              : "not a WAV file: no \"data\" chunk";
    return false;
}
