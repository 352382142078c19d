#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/AdSize.h"
#include "platform/ads/AdTimer.h"
#include "platform/math/MathTypes.h"

// What the simulated ad networks currently put on screen, for the window client to draw
// and for tests to inspect, plus the overlay's buttons. It belongs to the current engine,
// headless switch included (a new engine starts headless with nothing on screen). Headless (the default)
// nobody presses a button, so an interstitial closes by itself when its time is up; a rewarded video always
// ends by itself when its countdown runs out, unless skipped first.
class AdOverlay {
public:
    struct Banner {
        uint64_t id = 0;
        std::string adUnit;
        AdSize size;
        AdPosition position = AdPosition::Top;
    };
    enum class Kind { Interstitial, RewardedVideo };
    // How a full-screen ad left the screen.
    enum class Ending { Completed, ClosedEarly, Skipped };
    struct FullScreen {
        uint64_t id = 0;
        Kind kind = Kind::Interstitial;
        std::string source;  // ad unit or video placement
        double endsAt = 0;   // real time at which the countdown reaches 0
        // Seconds left on the countdown (0 once it has run out).
        float Remaining() const;
    };
    using EndHandler = std::function<void(Ending)>;

    static void SetHeadless(bool headless);
    static bool Headless();

    // Banners shown and loaded, in the order they appeared.
    static const std::vector<Banner>& Banners();
    // Where a banner of `size` at `position` sits on the reference canvas of `canvasSize`
    // (y up, origin at the bottom-left; RectLayout::CanvasSize): top centre, top-left or
    // bottom-left corner. Windows lay out around these places.
    static Rect BannerRect(AdSize size, AdPosition position, Vec2 canvasSize);
    // The full-screen ad on screen, or null.
    static const FullScreen* Current();

    // Overlay buttons. Close ends an interstitial (early or not); skip ends a rewarded
    // video before its countdown is over. Either does nothing for the other kind.
    static void CloseInterstitial();
    static void SkipVideo();

    // --- For the SDKs ---
    static uint64_t NewBannerId();
    static void PutBanner(const Banner& banner);
    static void RemoveBanner(uint64_t id);
    // Puts a full-screen ad up for `seconds`; `onEnd` runs once, when it leaves the
    // screen, unless `owner` has expired by then. Returns its id.
    static uint64_t Present(Kind kind, const std::string& source, float seconds, const AdTimer::Token& owner,
                            EndHandler onEnd);
    // Takes a full-screen ad down without calling its end handler (its owner is gone).
    static void Withdraw(uint64_t id);

private:
    static void End(Ending ending);
    static void OnCountdownOver(uint64_t id);
};
