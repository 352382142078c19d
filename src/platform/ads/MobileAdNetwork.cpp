/*
 * Decides load outcomes from settings read afresh at each call. A usable pattern gives the outcome
 * by its next letter; otherwise DrawFill applies the fill rate. The only state kept is one pattern
 * position per format, held by the current engine.
 */
#include "platform/ads/MobileAdNetwork.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/services/Settings.h"

namespace {
// Per engine: a new engine's session starts every pattern again.
struct Patterns final : EngineService {
    // Indexed by AdFormat, in the order banner, interstitial, rewarded.
    std::array<size_t, 3> positions{};
};

std::array<size_t, 3>& PatternPositions() { return Engine::Get().Service<Patterns>().positions; }

std::string Key(AdFormat format, const char* field) {
    // Must stay in AdFormat's order, since the enum value is the index: Rewarded with "latency"
    // gives "ads.mobileNetwork.rewarded.latency".
    static const char* const names[] = {"banner", "interstitial", "rewarded"};
    return std::string("ads.mobileNetwork.") + names[static_cast<int>(format)] + "." + field;
}

// The next letter of the format's pattern, or 0 when there is no usable pattern.
char NextPatternLetter(AdFormat format) {
    const std::string key = Key(format, "pattern");
    const std::string pattern = Settings::String(key);
    if (pattern.empty()) return 0;
    if (pattern.find_first_not_of("LFlf") != std::string::npos) {
        Log::Warning("Settings " + key + " \"" + pattern +
                     "\": use only L (loaded) and F (failed); the fill rate applies instead.");
        return 0;
    }
    size_t& pos = PatternPositions()[static_cast<int>(format)];
    // With "LLFL" four loads give L, L, F, L and the position returns to 0. The modulo on reading
    // keeps the index in range if the setting has since become shorter.
    const char letter =
        static_cast<char>(std::toupper(static_cast<unsigned char>(pattern[pos % pattern.size()])));
    pos = (pos + 1) % pattern.size();
    return letter;
}

bool DrawFill(AdFormat format) {
    const double rate = Settings::Number(Key(format, "fillRate"), 1.0);
    // A rate at or beyond either end is decided without a draw, so it does not advance the random
    // sequence.
    if (rate >= 1) return true;
    if (rate <= 0) return false;
    return Random::Value() < rate;
}
}  // namespace

LoadOutcome MobileAdNetwork::NextLoad(AdFormat format) {
    LoadOutcome out;
    out.latency = std::max(0.0f, static_cast<float>(Settings::Number(Key(format, "latency"), 1.0)));
    const char letter = NextPatternLetter(format);
    // 'L' matches neither branch and keeps the defaults: filled, with no error.
    if (letter == 'F') {
        out.filled = false;
        out.error = "Network error: the ad request failed.";
    } else if (letter == 0 && !DrawFill(format)) {
        out.filled = false;
        out.error = "No fill: no ad is available for this unit.";
    }
    return out;
}

float MobileAdNetwork::ShowSeconds(AdFormat format) {
    return std::max(0.0f, static_cast<float>(Settings::Number(Key(format, "showSeconds"), 5.0)));
}

std::string MobileAdNetwork::RewardType() {
    return Settings::String(Key(AdFormat::Rewarded, "rewardType"), "Reward");
}

double MobileAdNetwork::RewardAmount() {
    return Settings::Number(Key(AdFormat::Rewarded, "rewardAmount"), 1.0);
}

void MobileAdNetwork::ResetSimulation() { PatternPositions() = {}; }
