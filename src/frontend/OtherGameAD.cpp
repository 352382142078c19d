#include "frontend/OtherGameAD.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/services/Services.h"

SNIPER_COMPONENT(OtherGameAD)

bool OtherGameAD::CallHandler(std::string_view handler, const std::string& argument) {
    if (handler != "OtherGameADOnClick") return false;
    OtherGameADOnClick(argument);
    return true;
}

void OtherGameAD::OtherGameADOnClick(const std::string& url) { Services::OpenURL(url); }
