/*
 * Runs one ad unit through load, show and close. LoadAd sets loaded_ after a simulated delay, Show
 * spends it and hands the ad to AdOverlay, and the overlay's end handler raises OnAdClosed however
 * the ad ended.
 */
#include "platform/ads/InterstitialAd.h"

#include <stdexcept>

#include "platform/ads/AdOverlay.h"
#include "platform/ads/MobileAdNetwork.h"
#include "platform/engine/Log.h"

InterstitialAd::InterstitialAd(std::string adUnit) : adUnit_(std::move(adUnit)) {}

// The countdown is dropped with token_, so an ad still on screen has to be taken down here; an id
// of 0 matches none.
InterstitialAd::~InterstitialAd() { AdOverlay::Withdraw(shownId_); }

void InterstitialAd::LoadAd(const AdRequest&) {
    if (loading_) return;
    loading_ = true;
    const LoadOutcome outcome = MobileAdNetwork::NextLoad(AdFormat::Interstitial);
    Log::Info("Mobile ads: interstitial load requested for " + adUnit_);
    AdTimer::After(outcome.latency, false, token_, [this, outcome] {
        loading_ = false;
        if (outcome.filled)
            loaded_ = true;
        else
            OnAdFailedToLoad.Notify(outcome.error);
    });
}

void InterstitialAd::Show() {
    if (!loaded_) return;
    if (AdOverlay::Current())
        throw std::logic_error("Interstitial " + adUnit_ + ": another full-screen ad is showing.");
    loaded_ = false;
    shownId_ = AdOverlay::Present(AdOverlay::Kind::Interstitial, adUnit_,
                                  MobileAdNetwork::ShowSeconds(AdFormat::Interstitial), token_,
                                  [this](AdOverlay::Ending) {
                                      // Cleared before notifying, because a listener may call Show
                                      // again and set a new id.
                                      shownId_ = 0;
                                      OnAdClosed.Notify();
                                  });
    OnAdOpening.Notify();
}
