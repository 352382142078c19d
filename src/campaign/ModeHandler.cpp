/*
 * Stores the id of the clicked mode through GlobalValue, and adds its own field and handlers to
 * those of ClickSounds.
 */
#include "campaign/ModeHandler.h"

#include <charconv>

#include "ads/AdMobManager.h"
#include "core/GlobalValue.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"

SNIPER_COMPONENT(ModeHandler)

void ModeHandler::Fields(FieldVisitor& v) {
    v.Field("modes", modes);
    ClickSounds::Fields(v);
}

void ModeHandler::OnCreate() { ins = this; }

const HandlerTable& ModeHandler::Handlers() {
    // Built once, on the first call. Including the ClickSounds table keeps the inherited click
    // sounds bindable on this component.
    static const HandlerTable table({ClickSounds::Handlers()},
                                    {
                                        {"ModeButtonClick", &ModeHandler::ModeButtonClick},
                                        {"FreeCash", &ModeHandler::FreeCash},
                                    });
    return table;
}

// The id is saved as given, without a check against modes.
void ModeHandler::ModeButtonClick(int32_t ID) { GlobalValue::SetCurrentModeIndex(ID); }

void ModeHandler::FreeCash() { AdMobManager::Instance(); }
