/*
 * Loads, shows and reloads the ads of two networks and pays out the reward of a rewarded video.
 * OnStart builds the ad objects first and then sets off their loads, some at once and some by
 * timer. The show methods take an ad from whichever network has one ready, and otherwise only
 * request one for a later call. A reward passes through three steps: a static flag marks its kind
 * as pending, RewardAmount stores the amount for the flagged kinds, and RewardGiven, reached from
 * either network's completion callback, pays it and clears the flag. The flag must therefore be
 * set before RewardAmount is called.
 */
#include "ads/AdMobManager.h"

#include <sstream>
#include <stdexcept>

#include "core/CoinManager.h"
#include "core/DiamondManager.h"
#include "core/StoreWallet.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/VideoAdNetwork.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/services/Settings.h"

SNIPER_COMPONENT(AdMobManager)

AdMobManager::AdMobManager()
    : GameID(Settings::String("ads.gameId")),
      bannerPlacement(Settings::String("ads.placements.banner", "banner")),
      videoPlacement(Settings::String("ads.placements.video", "video")),
      rewardedVideoPlacement(Settings::String("ads.placements.rewardedVideo", "rewardedVideo")),
      testAds(Settings::Bool("ads.testAds", true)),
      bannerAdId1(Settings::String("ads.units.banner")),
      bannerRectangle(Settings::String("ads.units.rectangle")),
      interstitialAdId(Settings::String("ads.units.interstitial")),
      rewardVideoAdId(Settings::String("ads.units.rewarded")) {}

// videoListener_ is left at 0 along with the ad objects: with a copied id, the copy's OnDestroy
// would remove the registration of the manager it was copied from.
AdMobManager::AdMobManager(const AdMobManager& other)
    : Singleton<AdMobManager>(other),
      VideoAdListener(other),
      GameID(other.GameID),
      bannerPlacement(other.bannerPlacement),
      videoPlacement(other.videoPlacement),
      rewardedVideoPlacement(other.rewardedVideoPlacement),
      testAds(other.testAds),
      bannerAdId1(other.bannerAdId1),
      bannerRectangle(other.bannerRectangle),
      interstitialAdId(other.interstitialAdId),
      rewardVideoAdId(other.rewardVideoAdId),
      VideoAdAlertPopup(other.VideoAdAlertPopup),
      cashReward(other.cashReward),
      diamondReward(other.diamondReward),
      energyReward(other.energyReward) {}

// Covers a manager that goes away without OnDestroy. After OnDestroy the views are still held, so
// Destroy reaches them a second time here and must tolerate that.
AdMobManager::~AdMobManager() { DestroyAdMobBanner(); }

// The ad units and placements are not visited, because the constructor reads them from the
// settings.
void AdMobManager::Fields(FieldVisitor& v) {
    Singleton<AdMobManager>::Fields(v);
    v.Field("VideoAdAlertPopup", VideoAdAlertPopup);
}

void AdMobManager::OnStart() {
    // Must come before the ad objects are built, since each takes its unit id in its constructor
    // and would keep the live one.
    if (testAds) UseTestUnits();
    CreateInterstitial();
    CreateRewardedAd();
    LoadAdMobBanner();
    LoadAdMobRectangle();
    // Goes through the scheduling helper, so that a failed load can replace this timer instead of
    // adding a second one.
    ScheduleRequestInterstitial(2);
    Invoke("RequestRewardBasedVideo", 2, [this] { RequestRewardBasedVideo(); });
    StartRoutine("InitVideoAds", InitVideoAds(3));
}

void AdMobManager::OnDestroy() {
    // The id is still 0 if the manager is destroyed before InitVideoAds has finished its wait.
    VideoAdNetwork::RemoveListener(videoListener_);
    videoListener_ = 0;
    DestroyAdMobBanner();
}

// Overwrites the live ids for the rest of this manager's life. The rectangle shares the banner's
// test unit.
void AdMobManager::UseTestUnits() {
    bannerAdId1 = Settings::String("ads.testUnits.banner");
    bannerRectangle = bannerAdId1;
    interstitialAdId = Settings::String("ads.testUnits.interstitial");
    rewardVideoAdId = Settings::String("ads.testUnits.rewarded");
}

void AdMobManager::CreateInterstitial() {
    interstitial = std::make_unique<InterstitialAd>(interstitialAdId);
    // This handler keeps the retries going: each failed load schedules the next request.
    interstitial->OnAdFailedToLoad.Add([this](const std::string& m) { HandleOnAdFailedToLoad(m); });
    interstitial->OnAdOpening.Add([this] { HandleOnAdOpened(); });
    interstitial->OnAdClosed.Add([this] { HandleOnAdClosed(); });
}

void AdMobManager::CreateRewardedAd() {
    rewardedAd = std::make_unique<RewardedAd>(rewardVideoAdId);
    rewardedAd->OnAdLoaded.Add([this] { HandleRewardedAdLoaded(); });
    rewardedAd->OnAdOpening.Add([this] { HandleRewardedAdOpening(); });
    rewardedAd->OnAdFailedToShow.Add([this](const std::string& m) { HandleRewardedAdFailedToShow(m); });
    // Payment hangs on this event and not on OnAdClosed, so closing the ad without earning the
    // reward pays nothing.
    rewardedAd->OnUserEarnedReward.Add([this](const AdReward& r) { HandleUserEarnedReward(r); });
    rewardedAd->OnAdClosed.Add([this] { HandleRewardedAdClosed(); });
}

Routine AdMobManager::InitVideoAds(float delay) {
    co_await Wait::Seconds(delay);
    // Registers before Initialize, so that no notification raised during initialization is missed.
    videoListener_ = VideoAdNetwork::AddListener(*this, this);
    VideoAdNetwork::Initialize(GameID, testAds);
}

// --- Banners. A replaced view is destroyed first, or it would stay on screen. ---

void AdMobManager::LoadAdMobBanner() {
    if (bannerView1) bannerView1->Destroy();
    bannerView1 = std::make_unique<BannerView>(bannerAdId1, AdSize::Banner(), AdPosition::Top);
    bannerView1->LoadAd(AdRequest());
}

void AdMobManager::LoadAdMobRectangle() {
    if (bannerView2) bannerView2->Destroy();
    bannerView2 =
        std::make_unique<BannerView>(bannerRectangle, AdSize::MediumRectangle(), AdPosition::BottomLeft);
    bannerView2->LoadAd(AdRequest());
    // Loads out of sight, so the rectangle can appear as soon as ShowAdMobRectangle is called.
    bannerView2->Hide();
}

void AdMobManager::LoadAdMobBannerAtPosition(AdPosition position) {
    if (bannerView1) bannerView1->Destroy();
    // Takes the place of the top banner in bannerView1, but at the rectangle's size. It stays
    // hidden until ShowAdMobBanner, and HideAdMobBanner will move it to the top.
    bannerView1 = std::make_unique<BannerView>(bannerAdId1, AdSize::MediumRectangle(), position);
    bannerView1->LoadAd(AdRequest());
    bannerView1->Hide();
}

void AdMobManager::ChangeBannerPosition(AdPosition position) {
    if (bannerView1) bannerView1->SetPosition(position);
}

void AdMobManager::ShowAdMobBanner() {
    if (bannerView1) bannerView1->Show();
}

void AdMobManager::ShowAdMobRectangle() {
    if (bannerView2) bannerView2->Show();
}

void AdMobManager::HideAdMobBanner() {
    // The banner is not hidden, only moved back to the top, which undoes ChangeBannerPosition.
    // Only the rectangle disappears.
    if (bannerView1) bannerView1->SetPosition(AdPosition::Top);
    if (bannerView2) bannerView2->Hide();
}

void AdMobManager::DestroyAdMobBanner() {
    if (bannerView1) bannerView1->Destroy();
    if (bannerView2) bannerView2->Destroy();
}

// --- Interstitials ---

void AdMobManager::ScheduleRequestInterstitial(float seconds) {
    // Keeps at most one request pending: a new call restarts the wait. Scheduling 3 seconds and
    // then 2 seconds leaves just the 2-second timer.
    CancelInvoke("RequestInterstitial");
    Invoke("RequestInterstitial", seconds, [this] { RequestInterstitial(); });
}

void AdMobManager::RequestInterstitial() {
    const AdRequest request;
    // Does nothing before OnStart has created the ad, or while a loaded ad is still waiting to be
    // shown.
    if (interstitial && !interstitial->IsLoaded()) interstitial->LoadAd(request);
}

void AdMobManager::HandleOnAdFailedToLoad(const std::string&) { ScheduleRequestInterstitial(2); }

void AdMobManager::ShowInterstitial() {
    try {
        // Caught below, so a call that comes too early is logged and does not reach the caller.
        if (!interstitial) throw std::logic_error("the interstitial is not created before the first frame");
        if (interstitial->IsLoaded()) {
            interstitial->Show();
            // Fetches the next ad in the background, 3 seconds after this one is shown.
            ScheduleRequestInterstitial(3);
        } else if (VideoAdNetwork::IsReady()) {
            VideoAdNetwork::Show(videoPlacement);
        } else {
            // Neither network has an ad, so nothing is shown by this call. The request is made at
            // once and replaces the pending timer.
            CancelInvoke("RequestInterstitial");
            RequestInterstitial();
        }
    } catch (const std::exception& e) {
        Log::Info(std::string("Exception Generated") + e.what());
    }
}

void AdMobManager::HandleOnAdOpened() { Log::Info("HandleAdOpened event received"); }

void AdMobManager::HandleOnAdClosed() { Log::Info("HandleAdClosed event received"); }

// --- Rewarded videos ---

void AdMobManager::RequestRewardBasedVideo() {
    const AdRequest request;
    if (rewardedAd && !rewardedAd->IsLoaded()) rewardedAd->LoadAd(request);
}

void AdMobManager::ShowRewardedVideo() {
    try {
        if (!rewardedAd) throw std::logic_error("the rewarded ad is not created before the first frame");
        // The order is the reverse of ShowInterstitial: here the video network comes first and the
        // mobile network is the fallback.
        if (VideoAdNetwork::IsReady()) {
            VideoAdNetwork::Show(rewardedVideoPlacement);
        } else if (rewardedAd->IsLoaded()) {
            rewardedAd->Show();
            ShowRewardVideoOnLoad = false;
        } else {
            CancelInvoke("RequestRewardBasedVideo");
            RequestRewardBasedVideo();
        }
    } catch (const std::exception& e) {
        Log::Info(std::string("Exception Generated") + e.what());
    }
}

// Stores the amount only for kinds already flagged. With isCash alone set, a value of 50 changes
// cashReward to 50 and leaves the other amounts as they were.
void AdMobManager::RewardAmount(int32_t val) {
    if (isCash) cashReward = val;
    if (isDiamond) diamondReward = val;
    if (isEnergy) energyReward = val;
}

// Each flag is cleared before its payment, so a second completion pays nothing: with isCash set
// and cashReward 50, the first call pays 50 and the next finds the flag down. The flags are shared
// by all managers, while the amounts belong to this one.
void AdMobManager::RewardGiven() {
    if (isCash) {
        isCash = false;
        PayCoins(cashReward);
    }
    if (isDiamond) {
        isDiamond = false;
        PayDiamonds(diamondReward);
    }
    // The game has no energy meter and no reward-driven level skip: clearing is all.
    if (isEnergy) isEnergy = false;
    if (isNextLevel) isNextLevel = false;
}

// Through the live counter, so the balance is saved and every display hears of it.
void AdMobManager::PayCoins(int32_t amount) {
    // An amount that was never set is 0 and pays nothing, although RewardGiven has already cleared
    // the flag.
    if (amount <= 0) return;
    StoreWallet::Earn(FindObjectOfType<CoinManager>(), amount);
}

void AdMobManager::PayDiamonds(int32_t amount) {
    if (amount <= 0) return;
    StoreWallet::Earn(FindObjectOfType<DiamondManager>(), amount);
}

void AdMobManager::LogEvent(const std::string&) {}

void AdMobManager::HandleRewardedAdLoaded() { Log::Info("HandleRewardedAdLoaded event received"); }

void AdMobManager::HandleRewardedAdOpening() { Log::Info("HandleRewardedAdOpening event received"); }

void AdMobManager::HandleRewardedAdFailedToShow(const std::string&) {
    Log::Info("HandleRewardedAdFailedToShow event received with message: ");
}

void AdMobManager::HandleUserEarnedReward(const AdReward& reward) {
    std::ostringstream line;
    line << "HandleRewardedAdRewarded event received for " << reward.amount << " " << reward.type;
    Log::Info(line.str());
    // The network's own amount and type are only logged. What is paid is the amount stored by
    // RewardAmount.
    RewardGiven();
}

void AdMobManager::HandleRewardedAdClosed() { Log::Info("HandleRewardedAdClosed event received"); }

// Only the rewarded placement pays: an interstitial video watched to its end must not
// pay a reward left pending by an earlier rewarded video that was skipped.
void AdMobManager::OnVideoAdFinish(const std::string& placement, ShowResult result) {
    // Failed and Skipped leave the pending flags as they are; only a finished rewarded video
    // reaches RewardGiven.
    switch (result) {
        case ShowResult::Failed:
            Log::Warning("The ad did not finish due to an error.");
            break;
        case ShowResult::Skipped:
            Log::Info("Vidora Rewarded Ad Skipped.");
            break;
        case ShowResult::Finished:
            Log::Info("Vidora Rewarded Ad Finished.");
            if (placement == rewardedVideoPlacement) RewardGiven();
            break;
    }
}
