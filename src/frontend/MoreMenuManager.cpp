#include "frontend/MoreMenuManager.h"

#include "core/GlobalValue.h"
#include "platform/services/StoreLinks.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/services/Services.h"

SNIPER_COMPONENT(MoreMenuManager)

bool MoreMenuManager::CallHandler(std::string_view handler, const std::string&) {
    if (handler == "RateUs")
        RateUs();
    else if (handler == "MoreGames")
        MoreGames();
    else if (handler == "Share")
        Share();
    else if (handler == "PrivacyPolicy")
        PrivacyPolicy();
    else if (handler == "Dispose")
        Dispose();
    else
        return false;
    return true;
}

void MoreMenuManager::RateUs() { Services::OpenURL(StoreLinks::RatePage()); }
void MoreMenuManager::MoreGames() { Services::OpenURL(GlobalValue::MoreGamesString()); }
void MoreMenuManager::PrivacyPolicy() { Services::OpenURL(GlobalValue::PrivacyPolicyString()); }
void MoreMenuManager::Dispose() { GameObject::Destroy(gameObject()); }
