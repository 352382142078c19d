/*
 * Registers the test components and assets and gives tests a throw-away content folder on disk.
 * TempContent creates the folder, Write puts text or bytes into it, and WritePng and WriteWav
 * assemble small files in memory and pass them to Write. The destructor removes the parent
 * directory as well, so files that a test places beside the folder go with it.
 */
#include "ContentTestTypes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(CtTarget)
SNIPER_COMPONENT(CtEverything)
SNIPER_ASSET(CtCatalogue)
SNIPER_ASSET(CtOtherAsset)

namespace fs = std::filesystem;

namespace {
// Big-endian puts 13 down as 0, 0, 0, 13, as PNG needs; little-endian gives 13, 0, 0, 0, as WAV
// needs.
void Put32(std::string& s, uint32_t v, bool bigEndian) {
    for (int i = 0; i < 4; ++i) s += char(bigEndian ? (v >> (24 - 8 * i)) & 0xFF : (v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, uint16_t v) {
    s += char(v & 0xFF);
    s += char(v >> 8);
}
}  // namespace

TempContent::TempContent() {
    std::random_device seed;
    // Two random numbers keep test runs at the same time from meeting in one directory.
    dir_ = fs::temp_directory_path() / ("content-test-" + std::to_string(seed()) + std::to_string(seed())) /
           "content";
    fs::create_directories(dir_);
}

TempContent::~TempContent() { fs::remove_all(dir_.parent_path()); }

void TempContent::Write(const std::string& relative, const std::string& text) const {
    const fs::path p = dir_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

void TempContent::WriteAll(const std::map<std::string, std::string>& files) const {
    for (const auto& [path, text] : files) Write(path, text);
}

void TempContent::WritePng(const std::string& relative, uint32_t width, uint32_t height) const {
    std::string s = "\x89PNG\r\n\x1a\n";
    Put32(s, 13, true);
    s += "IHDR";
    Put32(s, width, true);
    Put32(s, height, true);
    // The length is spelled out because a zero byte would otherwise end the string early.
    s += std::string("\x08\x06\x00\x00\x00", 5);
    Put32(s, 0, true);  // CRC: not checked
    Write(relative, s);
}

void TempContent::WriteWav(const std::string& relative, uint16_t channels, uint32_t rate,
                           uint32_t frames) const {
    const uint16_t blockAlign = uint16_t(channels * 2);
    std::string body = "WAVE";
    body += "LIST";  // an odd-sized chunk before the format: its padding byte must be skipped
    Put32(body, 3, false);
    body += std::string("abc\0", 4);
    body += "fmt ";
    Put32(body, 16, false);
    Put16(body, 1);
    Put16(body, channels);
    Put32(body, rate, false);
    Put32(body, rate * blockAlign, false);
    Put16(body, blockAlign);
    Put16(body, 16);
    body += "data";
    // Two channels of 2 bytes make 4 per frame, so 11025 frames take 44100 bytes.
    Put32(body, frames * blockAlign, false);
    body += std::string(size_t(frames) * blockAlign, '\0');
    std::string s = "RIFF";
    // The size covers what follows it, starting with "WAVE", so the body must be complete first.
    Put32(s, uint32_t(body.size()), false);
    Write(relative, s + body);
}

void TempContent::Open(ContentFolder& folder) const {
    std::string error;
    ASSERT_TRUE(folder.Open(dir_, error)) << error;
}

std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}
