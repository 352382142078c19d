/*
 * Runs each fuzz target on its stored seeds and on damaged copies of them, so the rules are
 * checked in an ordinary test run without a fuzzer. For each target the test reads the seed
 * folder, feeds every seed as it is, then feeds the set number of mutations. The targets return
 * nothing: a broken rule aborts the process, so the first bad input ends the run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace fs = std::filesystem;

namespace {

struct Target {
    const char* name;  // also the folder of its seed corpus
    void (*run)(const uint8_t*, size_t);
    int mutations;  // per seed; the content loader is the slow one
};

// Lets the test framework print a parameter by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const Target& t) { return out << t.name; }

std::vector<std::string> Seeds(const char* target) {
    std::vector<std::string> seeds;
    // A missing folder throws and so fails the test; an empty one is caught by the test's
    // ASSERT_FALSE.
    for (const auto& entry : fs::directory_iterator(fs::path(SNIPER_FUZZ_CORPUS) / target)) {
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

// Cuts, flipped bytes, inserted JSON punctuation and doubled spans: the damage a disk or a
// hand edit does. The seed is fixed, so a failure repeats.
std::string Mutated(const std::string& seed, std::mt19937& random) {
    std::string s = seed;
    // With no bytes, size() - 1 would wrap round and at() would give a position outside the text.
    if (s.empty()) return std::string(1, static_cast<char>(random()));
    const auto at = [&] { return std::uniform_int_distribution<size_t>(0, s.size() - 1)(random); };
    static const char punctuation[] = "{}[]\":,\\0-e.";
    switch (random() % 4) {
        case 0:
            // The new length is at most size - 1, so at least one byte is cut.
            s.resize(at());
            break;
        case 1:
            s[at()] ^= static_cast<char>(1u << (random() % 8));
            break;
        case 2:
            // The - 1 leaves out the array's closing zero byte, so the pick is among the 12
            // visible characters.
            s.insert(at(), 1, punctuation[random() % (sizeof punctuation - 1)]);
            break;
        default: {
            const size_t from = at();
            // Doubles up to 63 bytes, fewer near the end, where substr stops. A length of 0 leaves
            // the seed unchanged.
            s.insert(from, s.substr(from, random() % 64));
        }
    }
    return s;
}

void Feed(const Target& target, const std::string& input) {
    target.run(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

class CorpusReplayTest : public testing::TestWithParam<Target> {};

TEST_P(CorpusReplayTest, EverySeedAndAFixedSetOfItsMutationsKeepTheRules) {
    const std::vector<std::string> seeds = Seeds(GetParam().name);
    ASSERT_FALSE(seeds.empty());
    // One generator serves all seeds of a target, so each gets different damage. With 40
    // mutations, two seeds make 2 * (1 + 40) = 82 runs.
    std::mt19937 random(13);
    for (const std::string& seed : seeds) {
        Feed(GetParam(), seed);
        for (int i = 0; i < GetParam().mutations; ++i) Feed(GetParam(), Mutated(seed, random));
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplayTest,
                         testing::Values(Target{"prefs", FuzzTargets::PreferenceFile, 40},
                                         Target{"savemapdata", FuzzTargets::SaveMapData, 200},
                                         Target{"saveweaponsdata", FuzzTargets::SaveWeaponsData, 200},
                                         Target{"content", FuzzTargets::ContentFile, 10},
                                         Target{"script", FuzzTargets::Script, 200},
                                         Target{"model", FuzzTargets::ModelFile, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
