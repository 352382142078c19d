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

bool ModeHandler::CallHandler(std::string_view handler, const std::string& argument) {
    if (handler == "ModeButtonClick") {
        int32_t id = 0;
        const char* end = argument.data() + argument.size();
        auto [ptr, ec] = std::from_chars(argument.data(), end, id);
        if (ec != std::errc() || ptr != end)
            Log::Warning("ModeHandler on '" + gameObject()->name +
                         "': ModeButtonClick needs a whole-number mode id, not \"" + argument + "\"");
        else
            ModeButtonClick(id);
    } else if (handler == "FreeCash")
        FreeCash();
    else if (handler == "ButtonClickSound")
        ButtonClickSound();
    else if (handler == "ButtonClickSimpleSound")
        ButtonClickSimpleSound();
    else if (handler == "SelectClickSound")
        SelectClickSound();
    else if (handler == "SwapClickSound")
        SwapClickSound();
    else
        return false;
    return true;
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
