/*
 * Tracks whether a banner is wanted, filled and still alive, and mirrors that to AdOverlay.
 * Changes go through Publish, which puts up or removes the banner by its id, so a load may finish
 * before or after Show, Hide or SetPosition. Destroy removes the banner directly and makes later
 * calls do nothing.
 */
#include "platform/ads/BannerView.h"

#include "platform/ads/AdOverlay.h"
#include "platform/ads/MobileAdNetwork.h"
#include "platform/engine/Log.h"

BannerView::BannerView(std::string adUnit, AdSize size, AdPosition position)
    : adUnit_(std::move(adUnit)), size_(size), position_(position), id_(AdOverlay::NewBannerId()) {}

void BannerView::LoadAd(const AdRequest&) {
    if (destroyed_ || loading_) return;
    loading_ = true;
    const LoadOutcome outcome = MobileAdNetwork::NextLoad(AdFormat::Banner);
    Log::Info("Mobile ads: banner load requested for " + adUnit_);
    // The callback holds a bare this; it is dropped once token_ dies with the view.
    AdTimer::After(outcome.latency, false, token_,
                   [this, filled = outcome.filled] { OnLoadOutcome(filled); });
}

void BannerView::OnLoadOutcome(bool filled) {
    loading_ = false;
    // Destroy can be called while the load is in flight, with the handle still alive.
    if (destroyed_) return;
    // A failed refresh keeps the ad already on show.
    loaded_ = loaded_ || filled;
    Publish();
}

void BannerView::Show() {
    if (destroyed_) return;
    visible_ = true;
    Publish();
}

void BannerView::Hide() {
    if (destroyed_) return;
    visible_ = false;
    Publish();
}

void BannerView::SetPosition(AdPosition position) {
    if (destroyed_) return;
    position_ = position;
    Publish();
}

void BannerView::Destroy() {
    destroyed_ = true;
    AdOverlay::RemoveBanner(id_);
}

void BannerView::Publish() const {
    if (visible_ && loaded_ && !destroyed_)
        AdOverlay::PutBanner({id_, adUnit_, size_, position_});
    else
        AdOverlay::RemoveBanner(id_);
}
