/*
 * Checks the ad manager on simulated game time: when it requests ads, which network a show lands
 * on, what a reward pays and which banners stay on screen. A typical test scripts the networks,
 * calls StartManager, lets Run advance the clock and then reads AdOverlay, the balances or the
 * log. Scripting comes first so that start-up already sees it. Log times count from the end of the
 * manager's first frame. The pending reward lives in static flags, which the fixture clears before
 * each test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdMobManager.h"
#include "ads/AdMobManagerFixture.h"
#include "ads/WatchAd.h"
#include "core/CoinManager.h"
#include "core/DiamondManager.h"
#include "core/GlobalValue.h"

namespace {
using Times = std::vector<double>;
constexpr double kFrame = 1.0 / 60;

class AdMobManagerTest : public AdMobManagerFixture {};

struct UnitCase {
    bool testAds;
    const char* banner;
    const char* rectangle;
    const char* interstitial;
    const char* rewarded;
};

class AdStartUpTest : public AdMobManagerFixture, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(AdStartUpTest, LoadsItsUnitsAndStartsVideoAdsOnTime) {
    const UnitCase& c = GetParam();
    ScriptManager({{"testAds", c.testAds}});
    StartManager();
    Run(3.5f);

    // The test units name no rectangle, so with testAds on both banners use pub-0/1 and the same
    // line is logged twice; with real units each line appears once.
    const bool shared = std::string(c.banner) == c.rectangle;
    EXPECT_EQ(Count(std::string("banner load requested for ") + c.banner), shared ? 2 : 1);
    EXPECT_EQ(Count(std::string("banner load requested for ") + c.rectangle), shared ? 2 : 1);
    const Times interstitial = TimesOf(std::string("interstitial load requested for ") + c.interstitial);
    const Times rewarded = TimesOf(std::string("rewarded ad load requested for ") + c.rewarded);
    const Times video = TimesOf("Video ads: initialised for game 7654321");
    ASSERT_EQ(interstitial.size(), 1u);
    ASSERT_EQ(rewarded.size(), 1u);
    ASSERT_EQ(video.size(), 1u);
    EXPECT_NEAR(interstitial[0], 2.0, kFrame);
    EXPECT_NEAR(rewarded[0], 2.0, kFrame);
    EXPECT_NEAR(video[0], 3.0, kFrame);
    EXPECT_EQ(VideoAdNetwork::TestMode(), c.testAds);

    // The top banner shows; the rectangle waits hidden until a window asks for it.
    ASSERT_EQ(AdOverlay::Banners().size(), 1u);
    EXPECT_EQ(AdOverlay::Banners()[0].adUnit, c.banner);
    EXPECT_EQ(AdOverlay::Banners()[0].position, AdPosition::Top);
    EXPECT_EQ(AdOverlay::Banners()[0].size, AdSize::Banner());
}

INSTANTIATE_TEST_SUITE_P(Units, AdStartUpTest,
                         ::testing::Values(UnitCase{true, "pub-0/1", "pub-0/1", "pub-0/2", "pub-0/3"},
                                           UnitCase{false, "pub-1/1", "pub-1/2", "pub-1/3", "pub-1/4"}));

TEST_F(AdMobManagerTest, FailedInterstitialLoadsRetryEveryTwoSeconds) {
    // Requests fall at 2.0, 4.5 and 7.0 s, the first two failing after 0.5 s. The third is ready
    // near 7.5 s, well inside the 9 s run, so IsLoaded at the end shows that the retries did
    // succeed.
    ScriptManager({{"mobileNetwork", {{"interstitial", {{"pattern", "FFL"}}}}}});
    AdMobManager* ads = StartManager();
    Run(9.0f);
    const Times requests = TimesOf("interstitial load requested");
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_NEAR(requests[0], 2.0, kFrame);
    EXPECT_NEAR(requests[1], 2.5 + 2.0, kFrame);  // failure after the 0.5 s latency, then 2 s
    EXPECT_NEAR(requests[2], 5.0 + 2.0, kFrame);
    EXPECT_TRUE(ads->interstitial->IsLoaded());
}

TEST_F(AdMobManagerTest, ShowingWithNothingReadyCancelsTheRetryAndLoadsAtOnce) {
    // The video network is kept empty, otherwise the show would fall back to it and Current would
    // not be null.
    ScriptManager(
        {{"mobileNetwork", {{"interstitial", {{"pattern", "FL"}}}}}, {"videoNetwork", {{"ready", false}}}});
    AdMobManager* ads = StartManager();
    Run(3.0f);  // the first load has failed; a retry is pending for 4.5 s
    ASSERT_TRUE(ads->IsInvoking("RequestInterstitial"));
    ads->ShowInterstitial();
    EXPECT_FALSE(ads->IsInvoking("RequestInterstitial"));
    EXPECT_EQ(AdOverlay::Current(), nullptr) << "nothing to show this time";
    // Runs to 6.0 s, past the 4.5 s of the cancelled retry, so a retry still alive would show up
    // as a third request.
    Run(3.0f);
    const Times requests = TimesOf("interstitial load requested");
    ASSERT_EQ(requests.size(), 2u) << "the cancelled retry must not run";
    EXPECT_NEAR(requests[1], 3.0, kFrame);
    EXPECT_TRUE(ads->interstitial->IsLoaded());
}

TEST_F(AdMobManagerTest, ShownInterstitialReloadsOnceThreeSecondsLater) {
    AdMobManager* ads = StartManager();
    Run(2.6f);
    ASSERT_TRUE(ads->interstitial->IsLoaded());
    const double shownAt = Time::timeAsDouble() - startTime;
    ads->ShowInterstitial();
    ASSERT_NE(AdOverlay::Current(), nullptr);
    EXPECT_EQ(AdOverlay::Current()->source, "pub-1/3");
    // The reload is due 3 s after the show; 4 s leaves a further second in which a duplicate
    // request, for instance one made on close, would be counted.
    Run(4.0f);
    EXPECT_EQ(Count("HandleAdOpened event received"), 1);
    EXPECT_EQ(Count("HandleAdClosed event received"), 1);
    const Times requests = TimesOf("interstitial load requested");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NEAR(requests[1], shownAt + 3.0, kFrame);
}

// Which network a show request lands on, for every combination that matters.
struct FallbackCase {
    // Becomes the test's name through the generator below, so it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    bool rewardedShow;  // ShowRewardedVideo, else ShowInterstitial
    const char* mobilePattern;
    bool videoReady;
    const char* shown;  // ad unit or placement on screen; empty for nothing
};

class AdFallbackTest : public AdMobManagerFixture, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(AdFallbackTest, ShowsFromTheExpectedNetwork) {
    const FallbackCase& c = GetParam();
    const char* format = c.rewardedShow ? "rewarded" : "interstitial";
    ScriptManager({{"mobileNetwork", {{format, {{"pattern", c.mobilePattern}}}}},
                   {"videoNetwork", {{"ready", c.videoReady}}}});
    AdMobManager* ads = StartManager();
    Run(3.6f);  // mobile ads settled, video network started and stocked
    // Start-up requests are already in the log, so the check is on the difference. No time passes
    // between the show and the second count, so the extra request can only come from the show
    // itself.
    const int requestsBefore =
        Count(c.rewardedShow ? "rewarded ad load requested" : "interstitial load requested");
    c.rewardedShow ? ads->ShowRewardedVideo() : ads->ShowInterstitial();
    const AdOverlay::FullScreen* shown = AdOverlay::Current();
    if (*c.shown) {
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->source, c.shown);
    } else {
        EXPECT_EQ(shown, nullptr);
        EXPECT_EQ(Count(c.rewardedShow ? "rewarded ad load requested" : "interstitial load requested"),
                  requestsBefore + 1)
            << "nothing ready: a load starts at once";
    }
}

// The order of preference is reversed between the two kinds: interstitials try the mobile network
// first, rewarded ads the video network. Each kind has a row for its first choice, its fallback
// and nothing ready.
INSTANTIATE_TEST_SUITE_P(
    Networks, AdFallbackTest,
    ::testing::Values(FallbackCase{"InterstitialPrefersMobile", false, "L", true, "pub-1/3"},
                      FallbackCase{"InterstitialFallsBackToVideo", false, "F", true, "video"},
                      FallbackCase{"InterstitialNothingReady", false, "F", false, ""},
                      FallbackCase{"RewardedPrefersVideo", true, "L", true, "rewardedVideo"},
                      FallbackCase{"RewardedFallsBackToMobile", true, "L", false, "pub-1/4"},
                      FallbackCase{"RewardedNothingReady", true, "F", false, ""}),
    [](const ::testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

// Rewards: a manager with the coin and diamond counters of the scene.
class AdRewardTest : public AdMobManagerFixture {
protected:
    // The balances are set after the base set-up, which resets the preference store. They are the
    // starting point of the sums below: 100 cash plus a 250 reward gives 350.
    void SetUp() override {
        AdMobManagerFixture::SetUp();
        GlobalValue::SetTotalCash(100);
        GlobalValue::SetTotalGold(10);
    }
    void StartWithCounters(const nlohmann::json& patch) {
        ScriptManager(patch);
        GameObject* counters = GameObject::Create("Counters");
        coins = counters->AddComponent<CoinManager>();
        diamonds = counters->AddComponent<DiamondManager>();
        watch = counters->AddComponent<WatchAd>();
        StartManager();
        Run(3.6f);
    }
    CoinManager* coins = nullptr;
    DiamondManager* diamonds = nullptr;
    WatchAd* watch = nullptr;
};

TEST_F(AdRewardTest, FinishedVideoPaysTheButtonsAmountOnce) {
    StartWithCounters(nlohmann::json::object());
    watch->WatchADClick(250);
    Run(1.2f);
    EXPECT_EQ(Count("Vidora Rewarded Ad Finished."), 1);
    EXPECT_FALSE(AdMobManager::isCash);
    EXPECT_EQ(coins->Coin(), 350);
    EXPECT_EQ(GlobalValue::TotalCash(), 350);
    // isCash is already false here, so a repeated notification has no reward left to pay and the
    // balance stays at 350.
    AdMobManager::Instance()->RewardGiven();  // a late second notification
    EXPECT_EQ(coins->Coin(), 350);
}

TEST_F(AdRewardTest, WatchedMobileRewardedAdPaysThroughItsRewardNotification) {
    // With no video ready the click falls back to the mobile rewarded ad. The network reports 1
    // Reward, yet 40 coins are paid: the amount comes from the button, not from the notification.
    StartWithCounters({{"videoNetwork", {{"ready", false}}}});
    watch->WatchADClick(40);
    Run(1.2f);
    EXPECT_EQ(Count("HandleRewardedAdOpening event received"), 1);
    EXPECT_EQ(Count("HandleRewardedAdRewarded event received for 1 Reward"), 1);
    EXPECT_EQ(Count("HandleRewardedAdClosed event received"), 1);
    EXPECT_EQ(coins->Coin(), 140);
}

TEST_F(AdRewardTest, UnfinishedVideosPayNothingAndKeepTheRewardPending) {
    struct Case {
        const char* result;
        const char* line;
        bool warning;
    } cases[] = {{"Skipped", "Vidora Rewarded Ad Skipped.", false},
                 {"Failed", "The ad did not finish due to an error.", true}};
    StartWithCounters(nlohmann::json::object());
    for (const Case& c : cases) {
        // Each case needs its own result, so the video simulation is scripted and reset in the
        // loop. The manager is not started again, hence the listener and the initialisation are
        // set up here by hand, and 0.6 s lets a video become ready.
        ScriptManager({{"videoNetwork", {{"results", {c.result}}}}});
        VideoAdNetwork::ResetSimulation();
        VideoAdNetwork::AddListener(*AdMobManager::Instance(), AdMobManager::Instance());
        VideoAdNetwork::Initialize("7654321", false);
        Run(0.6f);
        log.clear();
        watch->WatchADClick(250);
        Run(1.2f);
        auto line = std::find_if(log.begin(), log.end(), [&](const Line& l) { return l.text == c.line; });
        ASSERT_NE(line, log.end()) << c.result;
        EXPECT_EQ(line->warning, c.warning);
        EXPECT_EQ(Count("Vidora Rewarded Ad Finished."), 0);
        EXPECT_TRUE(AdMobManager::isCash) << c.result;
        EXPECT_EQ(coins->Coin(), 100) << c.result;
    }
}

// A reward left pending by a skipped video stays pending through an interstitial video
// watched to its end, and is paid by the next rewarded video that finishes.
TEST_F(AdRewardTest, FinishedInterstitialVideoNeverPaysAPendingReward) {
    // The results are used in order: the first rewarded video is skipped, the interstitial one and
    // the last rewarded one finish. The failing mobile interstitial is what forces the fallback to
    // video.
    StartWithCounters({{"videoNetwork", {{"results", {"Skipped", "Finished", "Finished"}}}},
                       {"mobileNetwork", {{"interstitial", {{"pattern", "F"}}}}}});
    watch->WatchADClick(250);
    Run(3.2f);  // played, and the next video ready
    ASSERT_TRUE(AdMobManager::isCash);
    AdMobManager::Instance()->ShowInterstitial();  // falls back to the video placement
    Run(3.2f);                                     // played, and the next video ready
    // The interstitial video logs the same line although it pays nothing, so the line alone is no
    // proof of a payout.
    EXPECT_EQ(Count("Vidora Rewarded Ad Finished."), 1);
    EXPECT_TRUE(AdMobManager::isCash);
    EXPECT_EQ(coins->Coin(), 100);
    watch->WatchADClick(250);
    Run(3.2f);  // played, and the next video ready
    EXPECT_FALSE(AdMobManager::isCash);
    // One payment of 250, not 500: the skipped attempt and the new one share a single pending
    // reward.
    EXPECT_EQ(coins->Coin(), 350);
}

// The button binding's argument is the amount; a text that is no amount starts nothing.
TEST_F(AdRewardTest, WatchButtonBindingPaysItsArgument) {
    StartWithCounters(nlohmann::json::object());
    // CallHandler returns true for the rejected text too, so its result does not tell whether an
    // ad started; isCash does.
    EXPECT_TRUE(watch->CallHandler("WatchADClick", "lots"));
    Run(1.2f);
    EXPECT_FALSE(AdMobManager::isCash);
    EXPECT_TRUE(watch->CallHandler("WatchADClick", "75"));
    Run(1.2f);
    EXPECT_EQ(coins->Coin(), 175);
}

TEST_F(AdRewardTest, SkippedMobileRewardedAdPaysNothing) {
    StartWithCounters({{"videoNetwork", {{"ready", false}}}});
    watch->WatchADClick(40);
    AdOverlay::SkipVideo();
    EXPECT_EQ(Count("HandleRewardedAdClosed event received"), 1);
    EXPECT_EQ(Count("HandleRewardedAdRewarded"), 0);
    EXPECT_EQ(coins->Coin(), 100);
    EXPECT_TRUE(AdMobManager::isCash);
}

TEST_F(AdRewardTest, DiamondRewardGoesToTheDiamondCounter) {
    StartWithCounters(nlohmann::json::object());
    AdMobManager::isDiamond = true;
    AdMobManager::Instance()->RewardAmount(7);
    AdMobManager::Instance()->RewardGiven();
    EXPECT_EQ(diamonds->Diamond(), 17);
    EXPECT_EQ(GlobalValue::TotalGold(), 17);
    EXPECT_EQ(coins->Coin(), 100) << "a diamond reward pays no coins";
}

TEST_F(AdMobManagerTest, RewardWithNoCounterInTheSceneStillReachesTheSavedBalance) {
    GlobalValue::SetTotalCash(5);
    AdMobManager* ads = StartManager();
    AdMobManager::isCash = true;
    // With no CoinManager to add to, the payout has to reach the saved total by itself: 5 + 500 =
    // 505.
    ads->RewardAmount(500);
    ads->RewardGiven();
    EXPECT_EQ(GlobalValue::TotalCash(), 505);
}

TEST_F(AdMobManagerTest, RewardOnABalanceNearTheTopSaturates) {
    // Adding 500 to INT32_MAX - 1 would overflow a signed 32-bit integer, so the sum has to stop
    // at INT32_MAX.
    GlobalValue::SetTotalCash(INT32_MAX - 1);
    AdMobManager* ads = StartManager();
    AdMobManager::isCash = true;
    ads->RewardAmount(500);
    ads->RewardGiven();
    EXPECT_EQ(GlobalValue::TotalCash(), INT32_MAX);
}

TEST_F(AdMobManagerTest, ReloadingABannerReplacesItOnScreen) {
    AdMobManager* ads = StartManager();
    ads->ShowAdMobRectangle();
    Run(0.6f);  // both on screen
    // Both are loaded again while on screen. The rectangle needs a new show call since a loaded
    // one starts hidden, whereas LoadAdMobBanner shows its banner by itself.
    ads->LoadAdMobBanner();
    ads->LoadAdMobRectangle();
    ads->ShowAdMobRectangle();
    Run(0.6f);
    ASSERT_EQ(AdOverlay::Banners().size(), 2u) << "one top banner and one rectangle, no orphans";
    EXPECT_EQ(AdOverlay::Banners()[0].size, AdSize::Banner());
    EXPECT_EQ(AdOverlay::Banners()[1].size, AdSize::MediumRectangle());
    ads->LoadAdMobBannerAtPosition(AdPosition::TopLeft);
    Run(0.6f);
    EXPECT_EQ(AdOverlay::Banners().size(), 1u) << "the replaced top banner is gone, the new one hidden";
}

TEST_F(AdMobManagerTest, WindowCycleMovesTheBannerAndTogglesTheRectangle) {
    AdMobManager* ads = StartManager();
    Run(0.6f);
    ads->ChangeBannerPosition(AdPosition::TopLeft);
    ads->ShowAdMobRectangle();
    ASSERT_EQ(AdOverlay::Banners().size(), 2u);
    EXPECT_EQ(AdOverlay::Banners()[0].position, AdPosition::TopLeft);
    EXPECT_EQ(AdOverlay::Banners()[1].position, AdPosition::BottomLeft);
    ads->HideAdMobBanner();
    ASSERT_EQ(AdOverlay::Banners().size(), 1u);
    EXPECT_EQ(AdOverlay::Banners()[0].position, AdPosition::Top) << "the top banner stays visible";
    GameObject::Destroy(ads->gameObject());
    engine.Step(Time::kFixedStep);
    EXPECT_TRUE(AdOverlay::Banners().empty()) << "a destroyed manager leaves no banner behind";
}

TEST_F(AdMobManagerTest, ShowFailuresAreLoggedNotThrown) {
    // No frame has run yet, so the ads do not exist. StartManager is not used because it would
    // step at once, and startTime is therefore set by hand further down.
    AdMobManager* early = GameObject::Create("Ads")->AddComponent<AdMobManager>();
    EXPECT_NO_THROW(early->ShowInterstitial());  // before its start-up created the ads
    EXPECT_NO_THROW(early->ShowRewardedVideo());
    EXPECT_EQ(Count("Exception Generated"), 2);
    engine.Step(Time::kFixedStep);
    startTime = Time::timeAsDouble();
    Run(3.6f);

    early->ShowRewardedVideo();  // the video network's rewarded video takes the screen
    ASSERT_NE(AdOverlay::Current(), nullptr);
    // Makes sure that the next failure comes from the occupied screen, not from an ad that has not
    // loaded.
    ASSERT_TRUE(early->interstitial->IsLoaded());
    EXPECT_NO_THROW(early->ShowInterstitial());
    // The log joins its prefix and the exception's text without a space, so the search string has
    // none either.
    const Times thrown =
        TimesOf("Exception GeneratedInterstitial pub-1/3: another full-screen ad is showing.");
    EXPECT_EQ(thrown.size(), 1u);
}
}  // namespace
