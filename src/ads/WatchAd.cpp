#include "ads/WatchAd.h"

#include "ads/AdMobManager.h"
#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(WatchAd)

void WatchAd::WatchADClick(int32_t reward) {
    AdMobManager::isCash = true;
    AdMobManager* ads = AdMobManager::Instance();
    ads->RewardAmount(reward);
    ads->ShowRewardedVideo();
}
