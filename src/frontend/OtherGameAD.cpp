/*
 * Passes the address carried by a button's binding straight to Services::OpenURL, reached by name
 * through the handler table.
 */
#include "frontend/OtherGameAD.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/services/Services.h"

SNIPER_COMPONENT(OtherGameAD)

const HandlerTable& OtherGameAD::Handlers() {
    static const HandlerTable table{
        {"OtherGameADOnClick", &OtherGameAD::OtherGameADOnClick},
    };
    return table;
}

void OtherGameAD::OtherGameADOnClick(const std::string& url) { Services::OpenURL(url); }
