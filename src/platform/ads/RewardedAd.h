#pragma once
#include <cstdint>
#include <string>

#include "platform/ads/AdRequest.h"
#include "platform/ads/AdTimer.h"
#include "platform/engine/Signal.h"

// What a watched rewarded ad pays, as the network reports it.
struct AdReward {
    std::string type;
    double amount = 0;
};

// A rewarded full-screen video of the mobile ad network for one ad unit. The reward is
// earned when the video plays to its end; a skipped video only closes. Show consumes the
// loaded ad; shown unloaded it reports failed-to-show. Show throws std::logic_error while
// another full-screen ad is on screen.
class RewardedAd {
public:
    explicit RewardedAd(std::string adUnit);
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    Signal<> OnAdLoaded;
    Signal<> OnAdOpening;
    Signal<const std::string&> OnAdFailedToShow;
    Signal<const AdReward&> OnUserEarnedReward;
    Signal<> OnAdClosed;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_; }
    void Show();

private:
    void OnEnded(bool completed);

    std::string adUnit_;
    bool loaded_ = false;
    bool loading_ = false;
    uint64_t shownId_ = 0;
    AdTimer::Token token_ = AdTimer::MakeToken();
};
