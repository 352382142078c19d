/*
 * Keeps the stored mode index and the marks on the mode buttons in step: the start reads the index
 * and marks it, and a click stores the new one before moving the mark.
 */
#include "campaign/ModeHandler.h"

#include <charconv>

#include "ads/AdMobManager.h"
#include "core/GlobalValue.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

SNIPER_COMPONENT(ModeHandler)

void ModeHandler::Fields(FieldVisitor& v) {
    v.Field("modes", modes);
    ClickSounds::Fields(v);
}

void ModeHandler::OnCreate() { ins = this; }

const HandlerTable& ModeHandler::Handlers() {
    static const HandlerTable table({ClickSounds::Handlers()},
                                    {
                                        {"ModeButtonClick", &ModeHandler::ModeButtonClick},
                                        {"FreeCash", &ModeHandler::FreeCash},
                                    });
    return table;
}

// An absent key reads 0, so the first mode is marked until another is chosen.
void ModeHandler::OnStart() { MarkSelected(GlobalValue::CurrentModeIndex()); }

void ModeHandler::ModeButtonClick(int32_t ID) {
    GlobalValue::SetCurrentModeIndex(ID);
    MarkSelected(ID);
}

// An ID outside the list hides every mark, as no entry matches it.
void ModeHandler::MarkSelected(int32_t ID) {
    for (size_t i = 0; i < modes.size(); ++i)
        if (modes[i].selectedMark) modes[i].selectedMark->SetActive(static_cast<int32_t>(i) == ID);
}

void ModeHandler::FreeCash() { AdMobManager::Instance(); }
