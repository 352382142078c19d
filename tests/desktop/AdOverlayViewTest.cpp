#include <gtest/gtest.h>

#include "host/desktop/AdOverlayView.h"
#include "platform/ads/AdOverlay.h"
#include "platform/engine/Engine.h"

namespace {
const Vec2 kScreen{1280, 720};

class AdOverlayViewTest : public ::testing::Test {
protected:
    void SetUp() override { AdOverlay::SetHeadless(false); }
    static Vec2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

    Engine engine;
    AdTimer::Token owner = AdTimer::MakeToken();
    std::vector<AdOverlay::Ending> endings;
};

TEST_F(AdOverlayViewTest, BannersSitAtTheirAnchorsScaledToTheScreen) {
    struct Case {
        AdPosition position;
        AdSize size;
        Vec2 screen;
        Rect expected;
    };
    const Case cases[] = {
        {AdPosition::Top, AdSize::Banner(), kScreen, {480, 670, 320, 50}},
        {AdPosition::TopLeft, AdSize::Banner(), kScreen, {0, 670, 320, 50}},
        {AdPosition::BottomLeft, AdSize::MediumRectangle(), kScreen, {0, 0, 300, 250}},
        {AdPosition::BottomLeft, AdSize::MediumRectangle(), {2560, 1440}, {0, 0, 600, 500}},
    };
    for (const Case& c : cases) {
        const Rect r = AdOverlayView::BannerRect(Vec2(c.size.width, c.size.height),
                                                 static_cast<int>(c.position), c.screen);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }
}

TEST_F(AdOverlayViewTest, PressesReachTheGameUnlessAnAdCoversThem) {
    EXPECT_FALSE(AdOverlayView::Press({640, 360}, kScreen));
    AdOverlay::PutBanner({AdOverlay::NewBannerId(), "unit", AdSize::Banner(), AdPosition::Top});
    EXPECT_TRUE(AdOverlayView::Press({640, 700}, kScreen)) << "a press on the banner is the banner's";
    EXPECT_FALSE(AdOverlayView::Press({640, 360}, kScreen));
}

TEST_F(AdOverlayViewTest, FullScreenAdsTakeEveryPressAndEndOnlyByTheirButton) {
    struct Case {
        AdOverlay::Kind kind;
        AdOverlay::Ending ending;
    };
    for (const Case c : {Case{AdOverlay::Kind::Interstitial, AdOverlay::Ending::ClosedEarly},
                         Case{AdOverlay::Kind::RewardedVideo, AdOverlay::Ending::Skipped}}) {
        endings.clear();
        AdOverlay::Present(c.kind, "unit", 30, owner, [this](AdOverlay::Ending e) { endings.push_back(e); });
        EXPECT_TRUE(AdOverlayView::Press({640, 360}, kScreen));
        EXPECT_NE(AdOverlay::Current(), nullptr) << "a press off the button leaves the ad up";
        const bool video = c.kind == AdOverlay::Kind::RewardedVideo;
        EXPECT_TRUE(AdOverlayView::Press(Centre(AdOverlayView::ButtonRect(video, kScreen)), kScreen));
        EXPECT_EQ(AdOverlay::Current(), nullptr);
        EXPECT_EQ(endings, std::vector<AdOverlay::Ending>{c.ending});
    }
}

}  // namespace
