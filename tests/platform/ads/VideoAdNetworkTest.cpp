/*
 * Drives the simulated video ad network by its static calls and compares what a listener hears, in
 * order, as lines of text. The fixture registers that listener before a test initialises the
 * network, so the first ready or error is caught as well. Tests let time pass with Run, in which
 * stock loads, videos play out and stock loads again. Scripted results and the overlay's buttons
 * decide how a video ends, and each finish line carries that result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/AdSimulationFixture.h"
#include "platform/engine/Log.h"

namespace {
// Writes every notification as one line.
class RecordingListener : public VideoAdListener {
public:
    std::vector<std::string> events;
    void OnVideoAdReady(const std::string& p) override { events.push_back("ready " + p); }
    void OnVideoAdError(const std::string&) override { events.push_back("error"); }
    void OnVideoAdStart(const std::string& p) override { events.push_back("start " + p); }
    void OnVideoAdFinish(const std::string& p, ShowResult r) override {
        events.push_back("finish " + p + " " + ShowResultName(r));
    }
};

class VideoAdNetworkTest : public AdSimulationFixture {
protected:
    void SetUp() override {
        AdSimulationFixture::SetUp();
        listenerId = VideoAdNetwork::AddListener(listener, nullptr);
    }
    // Starts the network and waits until a video is in stock.
    void Start() {
        VideoAdNetwork::Initialize("1234567", true);
        Run(0.6f);
        // Drops the ready line of the first load, so the lists expected by tests that use Start
        // begin with their first Show.
        listener.events.clear();
    }
    RecordingListener listener;
    ListenerId listenerId = 0;
    using Events = std::vector<std::string>;
};

TEST_F(VideoAdNetworkTest, ReadyOnlyAfterInitialisingAndItsLatency) {
    EXPECT_FALSE(VideoAdNetwork::IsReady());
    VideoAdNetwork::Initialize("1234567", true);
    EXPECT_TRUE(VideoAdNetwork::TestMode());
    EXPECT_EQ(VideoAdNetwork::GameId(), "1234567");
    EXPECT_FALSE(VideoAdNetwork::IsReady());
    Run(0.6f);
    EXPECT_TRUE(VideoAdNetwork::IsReady());
    EXPECT_EQ(listener.events, (Events{"ready video"}));
}

TEST_F(VideoAdNetworkTest, NeverReadyWhenScriptedSo) {
    Script({{"videoNetwork", {{"ready", false}}}});
    Start();
    EXPECT_FALSE(VideoAdNetwork::IsReady());
    VideoAdNetwork::Show("video");
    // A show with nothing in stock still gets a finish after the error, so code that waits for the
    // end of a video can go on.
    EXPECT_EQ(listener.events, (Events{"error", "finish video Failed"}));
}

TEST_F(VideoAdNetworkTest, BadGameIdentifierKeepsVideoAdsOff) {
    // Keeps the log quiet during the rejected call alone; the old sink is back before time runs
    // on.
    auto previous = Log::SetSink([](bool, const std::string&) {});
    VideoAdNetwork::Initialize("12a4", false);
    Log::SetSink(previous);
    Run(1.0f);
    EXPECT_FALSE(VideoAdNetwork::IsInitialized());
    EXPECT_FALSE(VideoAdNetwork::IsReady());
    EXPECT_EQ(listener.events, (Events{"error"}));
}

TEST_F(VideoAdNetworkTest, ShownVideosEndAsScriptedInTurn) {
    Script({{"videoNetwork", {{"results", {"Finished", "Skipped", "Failed"}}}}});
    Start();
    // Three scripted results serve four shows: the fourth takes the first again and finishes. The
    // failed third show has an error where the others have a start, yet stock is announced after
    // it too.
    for (int i = 0; i < 4; ++i) {
        VideoAdNetwork::Show("rewardedVideo");
        EXPECT_FALSE(VideoAdNetwork::IsReady()) << "one video at a time";
        Run(1.2f);  // plays out
        Run(0.6f);  // restocks
    }
    EXPECT_EQ(
        listener.events,
        (Events{"start rewardedVideo", "finish rewardedVideo Finished", "ready video", "start rewardedVideo",
                "finish rewardedVideo Skipped", "ready video", "error", "finish rewardedVideo Failed",
                "ready video", "start rewardedVideo", "finish rewardedVideo Finished", "ready video"}));
}

TEST_F(VideoAdNetworkTest, OverlayButtonsEndVideosEarly) {
    AdOverlay::SetHeadless(false);
    Start();
    VideoAdNetwork::Show("rewardedVideo");
    ASSERT_NE(AdOverlay::Current(), nullptr);
    EXPECT_EQ(AdOverlay::Current()->kind, AdOverlay::Kind::RewardedVideo);
    AdOverlay::SkipVideo();
    Run(0.6f);
    VideoAdNetwork::Show("video");
    ASSERT_NE(AdOverlay::Current(), nullptr);
    EXPECT_EQ(AdOverlay::Current()->kind, AdOverlay::Kind::Interstitial);
    AdOverlay::CloseInterstitial();  // before its countdown ran out
    Run(0.6f);
    VideoAdNetwork::Show("video");
    Run(2.0f);  // the window client waits for the close button
    // The same button now gives Finished, as 2 s are enough for the countdown; pressed at once, as
    // above, it gave Skipped.
    AdOverlay::CloseInterstitial();
    EXPECT_EQ(listener.events,
              (Events{"start rewardedVideo", "finish rewardedVideo Skipped", "ready video", "start video",
                      "finish video Skipped", "ready video", "start video", "finish video Finished"}));
}

TEST_F(VideoAdNetworkTest, RemovedListenerHearsNothing) {
    // Start empties the list, so the check at the end covers the show and its playback.
    EXPECT_TRUE(VideoAdNetwork::RemoveListener(listenerId));
    Start();
    VideoAdNetwork::Show("video");
    Run(2.0f);
    EXPECT_TRUE(listener.events.empty());
}
}  // namespace
