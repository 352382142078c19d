#include "campaign/ModeHandler.h"

#include <charconv>

#include "ads/AdMobManager.h"
#include "core/GlobalValue.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"

SNIPER_COMPONENT(ModeHandler)

void ModeHandler::Fields(FieldVisitor& v) {
    v.Field("modes", modes);
    v.Field("SoundClick", SoundClick);
    v.Field("ButtonClick", ButtonClick);
    v.Field("SelectClick", SelectClick);
    v.Field("swapClick", swapClick);
}

void ModeHandler::OnCreate() { ins = this; }

const HandlerTable& ModeHandler::Handlers() {
    static const HandlerTable table{
        {"ModeButtonClick", &ModeHandler::ModeButtonClick},
        {"FreeCash", &ModeHandler::FreeCash},
        {"ButtonClickSound", &ModeHandler::ButtonClickSound},
        {"ButtonClickSimpleSound", &ModeHandler::ButtonClickSimpleSound},
        {"SelectClickSound", &ModeHandler::SelectClickSound},
        {"SwapClickSound", &ModeHandler::SwapClickSound},
    };
    return table;
}

void ModeHandler::ModeButtonClick(int32_t ID) { GlobalValue::SetCurrentModeIndex(ID); }

void ModeHandler::FreeCash() { AdMobManager::Instance(); }

void ModeHandler::ButtonClickSound() { SpawnSound(SoundClick); }
void ModeHandler::ButtonClickSimpleSound() { SpawnSound(ButtonClick); }
void ModeHandler::SelectClickSound() { SpawnSound(SelectClick); }
void ModeHandler::SwapClickSound() { SpawnSound(swapClick); }

void ModeHandler::SpawnSound(const Ref<GameObject>& sound) {
    if (GlobalValue::SoundHandler() == 0 || !sound) return;
    GameObject::Spawn(*sound, transform().position(), Quat(1, 0, 0, 0));
}
