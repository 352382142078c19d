#pragma once
#include <cstdint>
#include <string>

#include "platform/ads/AdRequest.h"
#include "platform/ads/AdSize.h"
#include "platform/ads/AdTimer.h"

// A banner of the mobile ad network at a fixed screen anchor. It is visible from its
// creation until hidden, but appears only once a load has filled it. Like a native view,
// a loaded banner stays on screen until Destroy, even when this handle is deleted; a load
// still in flight when the handle goes is dropped.
class BannerView {
public:
    BannerView(std::string adUnit, AdSize size, AdPosition position);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void SetPosition(AdPosition position);
    void Destroy();
    bool visible() const { return visible_; }

private:
    void OnLoadOutcome(bool filled);
    void Publish() const;

    std::string adUnit_;
    AdSize size_;
    AdPosition position_;
    uint64_t id_;
    bool visible_ = true;
    bool loaded_ = false;
    bool loading_ = false;
    bool destroyed_ = false;
    AdTimer::Token token_ = AdTimer::MakeToken();
};
