/*
 * Sends the player to outside pages by handing addresses from StoreLinks and GlobalValue to
 * Services::OpenURL. Button bindings reach the methods by name through the handler table, which
 * also takes in the shared Dispose entry. The methods keep no state, so they need no particular
 * order.
 */
#include "frontend/MoreMenuManager.h"

#include "core/GlobalValue.h"
#include "platform/engine/CommonHandlers.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/services/Services.h"
#include "platform/services/StoreLinks.h"

SNIPER_COMPONENT(MoreMenuManager)

const HandlerTable& MoreMenuManager::Handlers() {
    // Built on the first call and kept for the run. The strings are the names that bindings use,
    // so they must stay in step with them.
    static const HandlerTable table({CommonHandlers::Dispose<MoreMenuManager>()},
                                    {
                                        {"RateUs", &MoreMenuManager::RateUs},
                                        {"MoreGames", &MoreMenuManager::MoreGames},
                                        {"Share", &MoreMenuManager::Share},
                                        {"PrivacyPolicy", &MoreMenuManager::PrivacyPolicy},
                                    });
    return table;
}

void MoreMenuManager::RateUs() { Services::OpenURL(StoreLinks::RatePage()); }
void MoreMenuManager::MoreGames() { Services::OpenURL(GlobalValue::MoreGamesString()); }
void MoreMenuManager::PrivacyPolicy() { Services::OpenURL(GlobalValue::PrivacyPolicyString()); }
void MoreMenuManager::Dispose() { GameObject::Destroy(gameObject()); }
