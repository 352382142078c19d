#include "frontend/OtherGameAdScript.h"

#include "ads/AdMobManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/services/Services.h"

SNIPER_COMPONENT(OtherGameAdScript)

bool OtherGameAdScript::CallHandler(std::string_view handler, const std::string& argument) {
    if (handler != "OtherGameAd") return false;
    OtherGameAd(argument);
    return true;
}

void OtherGameAdScript::OtherGameAd(const std::string& gameUrl) {
    AdMobManager::Instance()->LogEvent("OtherGameADClick: " + gameUrl);
    Services::OpenURL(gameUrl);
}
