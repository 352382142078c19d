#include "frontend/ExitManager.h"

#include "ads/AdMobManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/services/Services.h"

SNIPER_COMPONENT(ExitManager)

void ExitManager::OnStart() {
    AdMobManager* ads = AdMobManager::Instance();
    ads->ChangeBannerPosition(AdPosition::TopLeft);
    ads->ShowAdMobRectangle();
    ads->ShowInterstitial();
}

bool ExitManager::CallHandler(std::string_view handler, const std::string&) {
    if (handler == "YesExit")
        YesExit();
    else if (handler == "Dispose")
        Dispose();
    else
        return false;
    return true;
}

void ExitManager::YesExit() { Services::Quit(); }

void ExitManager::Dispose() {
    AdMobManager::Instance()->HideAdMobBanner();
    GameObject::Destroy(gameObject());
}
