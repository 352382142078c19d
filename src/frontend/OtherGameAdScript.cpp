/*
 * Logs a promotion click and then opens the address that came with it.
 */
#include "frontend/OtherGameAdScript.h"

#include "ads/AdMobManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/services/Services.h"

SNIPER_COMPONENT(OtherGameAdScript)

const HandlerTable& OtherGameAdScript::Handlers() {
    static const HandlerTable table{
        {"OtherGameAd", &OtherGameAdScript::OtherGameAd},
    };
    return table;
}

void OtherGameAdScript::OtherGameAd(const std::string& gameUrl) {
    // The address is part of the event text, so clicks on different games can be told apart.
    AdMobManager::Instance()->LogEvent("OtherGameADClick: " + gameUrl);
    Services::OpenURL(gameUrl);
}
