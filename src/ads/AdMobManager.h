#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "platform/ads/AdSize.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/ads/VideoAdListener.h"
#include "platform/engine/Ref.h"

// The one place that talks to the two ad networks: a top banner and a medium rectangle
// loaded at start, an interstitial and a rewarded ad kept loading in the background, shown
// on request with a fallback to the video network, and the pending reward of a rewarded
// video. Ad units, the video game identifier, test mode and placements are settings
// ("ads" in content/settings.json).
class AdMobManager : public Singleton<AdMobManager>, public VideoAdListener {
public:
    AdMobManager();
    // A copy (template spawn) takes the configuration, never another manager's ads.
    AdMobManager(const AdMobManager& other);
    ~AdMobManager() override;

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnDestroy() override;

    void LoadAdMobBanner();
    void LoadAdMobRectangle();
    void LoadAdMobBannerAtPosition(AdPosition position);
    void ChangeBannerPosition(AdPosition position);
    void ShowAdMobBanner();
    void ShowAdMobRectangle();
    void HideAdMobBanner();
    void DestroyAdMobBanner();

    void RequestInterstitial();
    void ShowInterstitial();
    void RequestRewardBasedVideo();
    void ShowRewardedVideo();
    void RewardAmount(int32_t val);
    void RewardGiven();
    void LogEvent(const std::string& message);

    // Mobile network notifications.
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward(const AdReward& reward);
    void HandleRewardedAdClosed();

    // Video network notifications: only the finish is acted on.
    void OnVideoAdReady(const std::string&) override {}
    void OnVideoAdError(const std::string&) override {}
    void OnVideoAdStart(const std::string&) override {}
    void OnVideoAdFinish(const std::string& placement, ShowResult result) override;

    std::string GameID;
    std::string bannerPlacement;
    std::string videoPlacement;
    std::string rewardedVideoPlacement;
    bool testAds = false;
    std::string bannerAdId1;
    std::string bannerRectangle;
    std::string interstitialAdId;
    std::string rewardVideoAdId;
    std::unique_ptr<BannerView> bannerView1;
    std::unique_ptr<BannerView> bannerView2;
    std::unique_ptr<InterstitialAd> interstitial;
    std::unique_ptr<RewardedAd> rewardedAd;
    bool ShowRewardVideoOnLoad = false;
    Ref<GameObject> VideoAdAlertPopup;
    static inline bool isCash = false;
    static inline bool isDiamond = false;
    static inline bool isEnergy = false;
    static inline bool isNextLevel = false;
    int32_t cashReward = 0;
    int32_t diamondReward = 0;
    int32_t energyReward = 0;

private:
    void UseTestUnits();
    void CreateInterstitial();
    void CreateRewardedAd();
    void ScheduleRequestInterstitial(float seconds);
    Routine InitVideoAds(float delay);
    static void PayCoins(int32_t amount);
    ListenerId videoListener_ = 0;  // hearing the video network since InitVideoAds
    static void PayDiamonds(int32_t amount);
};
