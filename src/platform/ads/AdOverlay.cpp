/*
 * Holds the banners and the single full-screen ad on screen, in state kept per engine. Present
 * stores the ad and starts a timer; the ad then leaves through End, reached by countdown, close or
 * skip, which reports the ending to the handler, or through Withdraw, which reports nothing. The
 * countdown and Withdraw act only on a matching id, since another ad may be up by then.
 */
#include "platform/ads/AdOverlay.h"

#include <algorithm>
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectLayout.h"

namespace {
// What is on screen, and whether a window can press the overlay's buttons, belong to the
// engine's session.
struct State final : EngineService {
    std::vector<AdOverlay::Banner> banners;
    std::optional<AdOverlay::FullScreen> current;
    AdOverlay::EndHandler onEnd;
    std::weak_ptr<const bool> owner;
    // Banners and full-screen ads draw from this one counter, so an id is unique across both; 0 is
    // never handed out.
    uint64_t nextId = 1;
    bool headless = true;
};

State& S() { return Engine::Get().Service<State>(); }

bool CountdownOver(const AdOverlay::FullScreen& ad) { return ad.Remaining() <= 0; }
}  // namespace

float AdOverlay::FullScreen::Remaining() const {
    return std::max(0.0f, static_cast<float>(endsAt - Time::realtimeAsDouble()));
}

void AdOverlay::SetHeadless(bool headless) { S().headless = headless; }

bool AdOverlay::Headless() { return S().headless; }

const std::vector<AdOverlay::Banner>& AdOverlay::Banners() { return S().banners; }

const AdOverlay::FullScreen* AdOverlay::Current() { return S().current ? &*S().current : nullptr; }

void AdOverlay::CloseInterstitial() {
    const FullScreen* ad = Current();
    if (!ad || ad->kind != Kind::Interstitial) return;
    // With 5 seconds presented and 3 elapsed, Remaining is 2 and the ending is ClosedEarly.
    End(CountdownOver(*ad) ? Ending::Completed : Ending::ClosedEarly);
}

void AdOverlay::SkipVideo() {
    const FullScreen* ad = Current();
    if (!ad || ad->kind != Kind::RewardedVideo) return;
    End(Ending::Skipped);
}

uint64_t AdOverlay::NewBannerId() { return S().nextId++; }

void AdOverlay::PutBanner(const Banner& banner) {
    auto& list = S().banners;
    auto it = std::find_if(list.begin(), list.end(), [&](const Banner& b) { return b.id == banner.id; });
    if (it != list.end())
        *it = banner;
    else
        list.push_back(banner);
}

Rect AdOverlay::BannerRect(AdSize size, AdPosition position, Vec2 canvasSize) {
    const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
    const float top = canvasSize.y - h;
    switch (position) {
        case AdPosition::TopLeft:
            return Rect{0, top, w, h};
        case AdPosition::BottomLeft:
            return Rect{0, 0, w, h};
        case AdPosition::Top:
            break;
    }
    // A 320x50 banner on an 800x480 canvas gets x = 240, y = 430.
    return Rect{(canvasSize.x - w) / 2, top, w, h};
}

void AdOverlay::RemoveBanner(uint64_t id) {
    std::erase_if(S().banners, [&](const Banner& b) { return b.id == id; });
}

uint64_t AdOverlay::Present(Kind kind, const std::string& source, float seconds, const AdTimer::Token& owner,
                            EndHandler onEnd) {
    State& s = S();
    FullScreen ad;
    ad.id = s.nextId++;
    ad.kind = kind;
    ad.source = source;
    ad.endsAt = Time::realtimeAsDouble() + seconds;
    // Replaces an ad still up and drops its handler uncalled, so nothing should be showing at this
    // point.
    s.current = ad;
    s.onEnd = std::move(onEnd);
    s.owner = owner;
    const uint64_t id = ad.id;
    // The countdown runs on real time: result windows slow the game clock to a crawl.
    AdTimer::After(seconds, true, owner, [id] { OnCountdownOver(id); });
    return id;
}

void AdOverlay::OnCountdownOver(uint64_t id) {
    const FullScreen* ad = Current();
    // The timer is not cancelled when its ad is closed or skipped, so it can fire late; the id
    // check keeps it from ending a newer ad.
    if (!ad || ad->id != id) return;
    // A window-client interstitial waits for its close button.
    if (ad->kind == Kind::Interstitial && !Headless()) return;
    End(Ending::Completed);
}

void AdOverlay::Withdraw(uint64_t id) {
    State& s = S();
    if (!s.current || s.current->id != id) return;
    s.current.reset();
    s.onEnd = nullptr;
    s.owner.reset();
}

void AdOverlay::End(Ending ending) {
    State& s = S();
    EndHandler handler = std::move(s.onEnd);
    const bool ownerAlive = !s.owner.expired();
    // Cleared before the handler runs, so that an ad the handler presents is not wiped afterwards.
    s.current.reset();
    s.onEnd = nullptr;
    s.owner.reset();
    if (handler && ownerAlive) handler(ending);
}
