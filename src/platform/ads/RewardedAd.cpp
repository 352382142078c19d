/*
 * Runs one rewarded unit from load to close. Show spends the loaded ad and puts it on AdOverlay;
 * the ending comes back to OnEnded, which pays only for Completed and then announces the close in
 * either case.
 */
#include "platform/ads/RewardedAd.h"

#include <stdexcept>

#include "platform/ads/AdOverlay.h"
#include "platform/ads/MobileAdNetwork.h"
#include "platform/engine/Log.h"

RewardedAd::RewardedAd(std::string adUnit) : adUnit_(std::move(adUnit)) {}

// Without this the video would stay on screen, as its countdown is dropped with token_.
RewardedAd::~RewardedAd() { AdOverlay::Withdraw(shownId_); }

void RewardedAd::LoadAd(const AdRequest&) {
    if (loading_) return;
    loading_ = true;
    const LoadOutcome outcome = MobileAdNetwork::NextLoad(AdFormat::Rewarded);
    Log::Info("Mobile ads: rewarded ad load requested for " + adUnit_);
    AdTimer::After(outcome.latency, false, token_, [this, filled = outcome.filled] {
        loading_ = false;
        if (!filled) return;  // this format has no failed-to-load notification
        loaded_ = true;
        OnAdLoaded.Notify();
    });
}

void RewardedAd::Show() {
    if (!loaded_) {
        OnAdFailedToShow.Notify("The rewarded ad is not loaded.");
        return;
    }
    if (AdOverlay::Current())
        throw std::logic_error("Rewarded ad " + adUnit_ + ": another full-screen ad is showing.");
    loaded_ = false;
    shownId_ = AdOverlay::Present(
        AdOverlay::Kind::RewardedVideo, adUnit_, MobileAdNetwork::ShowSeconds(AdFormat::Rewarded), token_,
        [this](AdOverlay::Ending ending) { OnEnded(ending == AdOverlay::Ending::Completed); });
    OnAdOpening.Notify();
}

void RewardedAd::OnEnded(bool completed) {
    // Reset first, so a listener that shows another ad does not have its new id overwritten.
    shownId_ = 0;
    if (completed)
        OnUserEarnedReward.Notify({MobileAdNetwork::RewardType(), MobileAdNetwork::RewardAmount()});
    OnAdClosed.Notify();
}
