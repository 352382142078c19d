/*
 * Holds the opening and closing steps that the in-mission windows share, acting on the global time
 * scale and the single ad manager.
 */
#include "gameplay/MissionWindow.h"

#include <string>

#include "ads/AdMobManager.h"
#include "platform/engine/Engine.h"

void MissionWindow::ShowOpeningAds() {
    AdMobManager* ads = AdMobManager::Instance();
    ads->ChangeBannerPosition(AdPosition::TopLeft);
    ads->ShowAdMobRectangle();
    ads->ShowInterstitial();
}

Routine MissionWindow::SlowDownScene() {
    // The wait counts game time: about one real second at scale 1, but twenty at 0.05.
    co_await Wait::Seconds(kSlowDownDelay);
    Time::SetTimeScale(kOpenTimeScale);
}

void MissionWindow::Close(Component& window) {
    Time::SetTimeScale(1);
    AdMobManager::Instance()->HideAdMobBanner();
    GameObject::Destroy(window.gameObject());
}

void MissionWindow::LeaveFor(const std::string& scene) {
    AdMobManager::Instance()->HideAdMobBanner();
    Engine::Get().LoadScene(scene);
}
