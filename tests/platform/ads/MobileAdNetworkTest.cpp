/*
 * Takes simulated banners, interstitials and rewarded ads through loading, showing and closing,
 * with outcomes set by the fixture's scripted settings. A typical test calls LoadAd, steps the
 * engine past the load latency with Run, then shows the ad and looks at its events and at
 * AdOverlay, which all ads share. Headless, a full-screen ad closes when its show time is over; in
 * window mode an interstitial stays until it is closed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdSimulationFixture.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace {
// The base script gives each format a latency of 0.5 s, so the Run(0.6f) calls below, 36 frames,
// are enough to finish a load.
class MobileAdNetworkTest : public AdSimulationFixture {
protected:
    // Loads an interstitial `count` times in a row; 'L' for each fill, 'F' for each failure.
    std::string InterstitialOutcomes(int count) {
        InterstitialAd ad("unit");
        std::string outcomes;
        ad.OnAdFailedToLoad.Add([&](const std::string&) { outcomes += 'F'; });
        for (int i = 0; i < count; ++i) {
            ad.LoadAd(AdRequest());
            Run(0.6f);
            if (ad.IsLoaded()) {
                outcomes += 'L';
                ad.Show();  // consume it so the next load really loads
                // Closes the ad at once instead of waiting out its one-second show; left open, it
                // would make the next Show throw.
                AdOverlay::CloseInterstitial();
            }
        }
        return outcomes;
    }
};

// The pattern is read one letter per load and starts over at its end: five loads on "LLFL" give L,
// L, F, L and then L again. Lower case letters count too, and an empty pattern leaves the outcome
// to the fill rate.
TEST_F(MobileAdNetworkTest, LoadOutcomeFollowsPatternThenFillRate) {
    struct Case {
        const char* pattern;
        double fillRate;
        const char* expected;
    } cases[] = {
        {"LLFL", 1.0, "LLFLL"}, {"f", 1.0, "FFF"},
        {"LF", 0.0, "LFLF"},  // the pattern wins over the fill rate
        {"", 0.0, "FFF"},       {"", 1.0, "LLL"},
    };
    for (const Case& c : cases) {
        Script({{"mobileNetwork", {{"interstitial", {{"pattern", c.pattern}, {"fillRate", c.fillRate}}}}}});
        // Puts the pattern position back to the first letter, so the loads of one case do not
        // shift the next.
        MobileAdNetwork::ResetSimulation();
        const std::string expected = c.expected;
        EXPECT_EQ(InterstitialOutcomes(static_cast<int>(expected.size())), expected)
            << "pattern " << c.pattern;
    }
}

// If the formats shared one position, the banner load would use up the F and the two interstitial
// loads would give "LF".
TEST_F(MobileAdNetworkTest, PatternsCountPerFormat) {
    Script({{"mobileNetwork", {{"interstitial", {{"pattern", "FL"}}}, {"banner", {{"pattern", "L"}}}}}});
    BannerView banner("b", AdSize::Banner(), AdPosition::Top);
    banner.LoadAd(AdRequest());  // must not advance the interstitial's cycle
    EXPECT_EQ(InterstitialOutcomes(2), "FL");
}

// Both letters must turn up among the 24 loads; a run of a single letter would repeat under any
// seed and prove nothing.
TEST_F(MobileAdNetworkTest, FillRateRepeatsUnderTheSameSeed) {
    Script({{"mobileNetwork", {{"interstitial", {{"fillRate", 0.5}, {"latency", 0.0}}}}}});
    Random::Seed(1234);
    const std::string first = InterstitialOutcomes(24);
    Random::Seed(1234);
    EXPECT_EQ(InterstitialOutcomes(24), first);
    EXPECT_NE(first.find('L'), std::string::npos);
    EXPECT_NE(first.find('F'), std::string::npos);
}

// One bad letter discards the whole pattern, not just that letter. Both loads then follow the fill
// rate of 1.0 and give "LL", where skipping the X would have made the second one fail.
TEST_F(MobileAdNetworkTest, MalformedPatternIsNamedAndIgnored) {
    Script({{"mobileNetwork", {{"interstitial", {{"pattern", "LXF"}, {"fillRate", 1.0}}}}}});
    std::vector<std::string> warnings;
    auto previous = Log::SetSink([&](bool warning, const std::string& line) {
        if (warning) warnings.push_back(line);
    });
    const std::string outcomes = InterstitialOutcomes(2);
    // The sink writes to a local vector, so the previous one is put back before the assertions,
    // which may leave the test early.
    Log::SetSink(previous);
    EXPECT_EQ(outcomes, "LL");
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find("ads.mobileNetwork.interstitial.pattern"), std::string::npos);
}

// 1.5 s falls short of the scripted 2.0 s, and one more second passes it.
TEST_F(MobileAdNetworkTest, LoadCompletesAfterItsLatency) {
    Script({{"mobileNetwork", {{"interstitial", {{"latency", 2.0}}}}}});
    InterstitialAd ad("unit");
    ad.LoadAd(AdRequest());
    Run(1.5f);
    EXPECT_FALSE(ad.IsLoaded());
    Run(1.0f);
    EXPECT_TRUE(ad.IsLoaded());
}

TEST_F(MobileAdNetworkTest, BannerAppearsOnceLoadedAndFollowsShowHideMoveDestroy) {
    auto banner = std::make_unique<BannerView>("b", AdSize::MediumRectangle(), AdPosition::BottomLeft);
    banner->LoadAd(AdRequest());
    EXPECT_TRUE(AdOverlay::Banners().empty()) << "nothing to show before the load fills";
    Run(0.6f);
    ASSERT_EQ(AdOverlay::Banners().size(), 1u);
    EXPECT_EQ(AdOverlay::Banners()[0].size, AdSize::MediumRectangle());
    EXPECT_EQ(AdOverlay::Banners()[0].position, AdPosition::BottomLeft);

    // Hiding takes the banner out of the overlay's list but keeps its load: Show brings it back
    // without another LoadAd, at the position set while it was hidden.
    banner->Hide();
    EXPECT_TRUE(AdOverlay::Banners().empty());
    banner->SetPosition(AdPosition::TopLeft);
    banner->Show();
    ASSERT_EQ(AdOverlay::Banners().size(), 1u);
    EXPECT_EQ(AdOverlay::Banners()[0].position, AdPosition::TopLeft);

    banner->Destroy();
    banner->Show();
    EXPECT_TRUE(AdOverlay::Banners().empty()) << "a destroyed banner never comes back";
}

TEST_F(MobileAdNetworkTest, OnlyDestroyTakesALoadedBannerDown) {
    auto loaded = std::make_unique<BannerView>("loaded", AdSize::Banner(), AdPosition::Top);
    auto loading = std::make_unique<BannerView>("loading", AdSize::Banner(), AdPosition::Top);
    loaded->LoadAd(AdRequest());
    Run(0.6f);
    loading->LoadAd(AdRequest());
    loaded.reset();
    loading.reset();
    // Longer than the 0.5 s latency, so a fill arriving for the dropped load would show up as a
    // second banner.
    Run(1.0f);
    ASSERT_EQ(AdOverlay::Banners().size(), 1u)
        << "a dropped handle orphans its banner; a dropped load never shows";
    EXPECT_EQ(AdOverlay::Banners()[0].adUnit, "loaded");
}

// The opening event is raised within Show itself. The closed event needs the show time of 1.0 s to
// pass, which the run of 1.2 s covers.
TEST_F(MobileAdNetworkTest, InterstitialOpensAndClosesByItselfHeadless) {
    InterstitialAd ad("unit");
    std::vector<std::string> events;
    ad.OnAdOpening.Add([&] { events.push_back("opening"); });
    ad.OnAdClosed.Add([&] { events.push_back("closed"); });
    ad.LoadAd(AdRequest());
    Run(0.6f);
    ad.Show();
    EXPECT_FALSE(ad.IsLoaded()) << "showing consumes the ad";
    ASSERT_NE(AdOverlay::Current(), nullptr);
    EXPECT_EQ(AdOverlay::Current()->kind, AdOverlay::Kind::Interstitial);
    EXPECT_EQ(events, (std::vector<std::string>{"opening"}));
    Run(1.2f);
    EXPECT_EQ(AdOverlay::Current(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "closed"}));
}

TEST_F(MobileAdNetworkTest, WindowInterstitialWaitsForItsCloseButton) {
    // This setting is static and outlives the test, so the fixture's TearDown switches it back to
    // headless.
    AdOverlay::SetHeadless(false);
    InterstitialAd ad("unit");
    int closed = 0;
    ad.OnAdClosed.Add([&] { ++closed; });
    ad.LoadAd(AdRequest());
    Run(0.6f);
    ad.Show();
    Run(3.0f);
    ASSERT_NE(AdOverlay::Current(), nullptr);
    // Three seconds is well past the one-second show: the countdown stops at 0 and does not go
    // negative, and the ad is still open.
    EXPECT_FLOAT_EQ(AdOverlay::Current()->Remaining(), 0.0f);
    AdOverlay::SkipVideo();  // not a video: no effect
    EXPECT_EQ(closed, 0);
    AdOverlay::CloseInterstitial();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(AdOverlay::Current(), nullptr);
}

// No time passes between the two Show calls, so the first ad is still open. The refusal has to
// come before the second ad is consumed.
TEST_F(MobileAdNetworkTest, SecondFullScreenAdThrows) {
    InterstitialAd first("a");
    InterstitialAd second("b");
    first.LoadAd(AdRequest());
    second.LoadAd(AdRequest());
    Run(0.6f);
    first.Show();
    EXPECT_THROW(second.Show(), std::logic_error);
    EXPECT_TRUE(second.IsLoaded()) << "a refused show keeps the ad";
}

TEST_F(MobileAdNetworkTest, DestroyedWhileShowingTakesItsOverlayDown) {
    auto ad = std::make_unique<InterstitialAd>("unit");
    ad->LoadAd(AdRequest());
    Run(0.6f);
    ad->Show();
    // Deleting the ad in mid-show must clear the overlay at once, without waiting for the
    // countdown.
    ad.reset();
    EXPECT_EQ(AdOverlay::Current(), nullptr);
    Run(1.2f);  // its countdown must not reach the deleted ad
}

// The first Show has nothing loaded and yields failedToShow. The second is watched for 1.2 s, past
// its one-second length, and pays before it closes. The third is skipped as soon as it opens, so
// it closes without a reward. std::to_string prints six decimals, which turns 2.5 into 2.500000.
TEST_F(MobileAdNetworkTest, RewardedAdPaysOnlyWhenWatchedToTheEnd) {
    // The patch is merged over the base script, so the latency, fill rate and show time of
    // rewarded ads keep their base values.
    Script({{"mobileNetwork", {{"rewarded", {{"rewardType", "coins"}, {"rewardAmount", 2.5}}}}}});
    RewardedAd ad("unit");
    std::vector<std::string> events;
    ad.OnAdLoaded.Add([&] { events.push_back("loaded"); });
    ad.OnAdOpening.Add([&] { events.push_back("opening"); });
    ad.OnUserEarnedReward.Add(
        [&](const AdReward& r) { events.push_back("reward " + r.type + " " + std::to_string(r.amount)); });
    ad.OnAdClosed.Add([&] { events.push_back("closed"); });
    ad.OnAdFailedToShow.Add([&](const std::string&) { events.push_back("failedToShow"); });

    ad.Show();  // nothing loaded yet
    ad.LoadAd(AdRequest());
    Run(0.6f);
    ad.Show();
    Run(1.2f);
    ad.LoadAd(AdRequest());
    Run(0.6f);
    ad.Show();
    AdOverlay::SkipVideo();
    EXPECT_EQ(events, (std::vector<std::string>{"failedToShow", "loaded", "opening", "reward coins 2.500000",
                                                "closed", "loaded", "opening", "closed"}));
}
}  // namespace
