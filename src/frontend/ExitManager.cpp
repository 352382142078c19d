/*
 * The Singleton base has already run its creation step when OnStart sets up the ads. From then on
 * the window waits for a handler: YesExit to quit or Dispose to close.
 */
#include "frontend/ExitManager.h"

#include "ads/AdMobManager.h"
#include "platform/engine/CommonHandlers.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/services/Services.h"

SNIPER_COMPONENT(ExitManager)

void ExitManager::OnStart() {
    AdMobManager* ads = AdMobManager::Instance();
    ads->ChangeBannerPosition(AdPosition::TopLeft);
    ads->ShowAdMobRectangle();
    ads->ShowInterstitial();
}

const HandlerTable& ExitManager::Handlers() {
    // Dispose comes from the shared handlers and YesExit is added here. Templates bind to these
    // strings, so changing one breaks the buttons that use it.
    static const HandlerTable table({CommonHandlers::Dispose<ExitManager>()},
                                    {
                                        {"YesExit", &ExitManager::YesExit},
                                    });
    return table;
}

void ExitManager::YesExit() { Services::Quit(); }

void ExitManager::Dispose() {
    AdMobManager::Instance()->HideAdMobBanner();
    GameObject::Destroy(gameObject());
}
