#pragma once
#include <cstddef>
#include <cstdint>

// One entry per reader that takes bytes from outside the game. Each feeds the bytes to the
// reader and aborts when a rule that must hold on every input is broken; libFuzzer drivers
// (scripts/fuzz) and the corpus replay test call the same functions.
namespace FuzzTargets {
void PreferenceFile(const uint8_t* data, size_t size);
void SaveMapData(const uint8_t* data, size_t size);
void SaveWeaponsData(const uint8_t* data, size_t size);
// The first byte picks the file (scene, template or asset); the rest is its text.
void ContentFile(const uint8_t* data, size_t size);
void Script(const uint8_t* data, size_t size);
// The bytes are a model file (models/<name>.glb).
void ModelFile(const uint8_t* data, size_t size);
}  // namespace FuzzTargets

// Prints what broke and aborts, so libFuzzer and the test both report the input.
[[noreturn]] void FuzzFailure(const char* rule);
#define FUZZ_CHECK(cond)                 \
    do {                                 \
        if (!(cond)) FuzzFailure(#cond); \
    } while (0)
