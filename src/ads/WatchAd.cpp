#include "ads/WatchAd.h"

#include "ads/AdMobManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/HandlerArgument.h"

SNIPER_COMPONENT(WatchAd)

bool WatchAd::CallHandler(std::string_view handler, const std::string& argument) {
    if (handler != "WatchADClick") return false;
    int reward = 0;
    if (HandlerArgument::Index(argument, reward, *this, handler)) WatchADClick(reward);
    return true;
}

void WatchAd::WatchADClick(int32_t reward) {
    AdMobManager::isCash = true;
    AdMobManager* ads = AdMobManager::Instance();
    ads->RewardAmount(reward);
    ads->ShowRewardedVideo();
}
