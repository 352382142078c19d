#pragma once
#include <string>

// The simulated mobile ad network's servers: decides how each load ends and how long a
// full-screen ad stays up. Behaviour comes from settings "ads.mobileNetwork.<format>":
//   latency      game seconds from a load request to its outcome (default 1)
//   fillRate     chance in [0, 1] that a load is filled (default 1); draws from Random,
//                so outcomes repeat under the same seed
//   pattern      outcomes cycling per format, 'L' loaded and 'F' failed ("LLFL");
//                when set it replaces the fill rate
//   showSeconds  real seconds a full-screen ad plays before it may end (default 5)
//   rewardType, rewardAmount  what a watched rewarded ad pays ("Reward", 1)
enum class AdFormat { Banner, Interstitial, Rewarded };

struct LoadOutcome {
    bool filled = true;
    float latency = 0;
    std::string error;  // why it failed; empty when filled
};

class MobileAdNetwork {
public:
    static LoadOutcome NextLoad(AdFormat format);
    static float ShowSeconds(AdFormat format);
    static std::string RewardType();
    static double RewardAmount();
    // Restarts every pattern at its first letter (a new engine starts them afresh).
    static void ResetSimulation();
};
