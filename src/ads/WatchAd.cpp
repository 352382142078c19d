/*
 * Binds the handler's name to its method, which sets the kind and amount of reward on the shared
 * ad manager before showing the video.
 */
#include "ads/WatchAd.h"

#include "ads/AdMobManager.h"
#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(WatchAd)

const HandlerTable& WatchAd::Handlers() {
    static const HandlerTable table{
        {"WatchADClick", &WatchAd::WatchADClick},
    };
    return table;
}

void WatchAd::WatchADClick(int32_t reward) {
    AdMobManager::isCash = true;
    AdMobManager* ads = AdMobManager::Instance();
    ads->RewardAmount(reward);
    ads->ShowRewardedVideo();
}
