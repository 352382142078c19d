#pragma once
#include <cstdint>
#include <string>

#include "platform/ads/AdRequest.h"
#include "platform/ads/AdTimer.h"
#include "platform/engine/Signal.h"

// A full-screen ad of the mobile ad network for one ad unit. A load fills it (or fails,
// with the network's message); Show consumes the loaded ad, so it must be loaded again.
// Show throws std::logic_error while another full-screen ad is on screen.
class InterstitialAd {
public:
    explicit InterstitialAd(std::string adUnit);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    Signal<const std::string&> OnAdFailedToLoad;
    Signal<> OnAdOpening;
    Signal<> OnAdClosed;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_; }
    void Show();

private:
    std::string adUnit_;
    bool loaded_ = false;
    bool loading_ = false;
    uint64_t shownId_ = 0;
    AdTimer::Token token_ = AdTimer::MakeToken();
};
