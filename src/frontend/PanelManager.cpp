#include "frontend/PanelManager.h"

#include "core/GlobalValue.h"
#include "platform/ui/HandlerArgument.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

SNIPER_COMPONENT(PanelManager)

void PanelManager::Fields(FieldVisitor& v) {
    v.Field("panelType", panelType);
    v.Field("homeSceneName", homeSceneName);
    v.Field("SoundClick", SoundClick);
    v.Field("ButtonClick", ButtonClick);
    v.Field("SelectClick", SelectClick);
    v.Field("swapClick", swapClick);
}

void PanelManager::OnEnable() {
    if (panelType == WindowType::Pause) Time::SetTimeScale(pauseTimeScale);
}

void PanelManager::OnDisable() { DestroyPanel(); }

bool PanelManager::CallHandler(std::string_view handler, const std::string& argument) {
    if (handler == "Resume")
        Resume();
    else if (handler == "Home")
        Home();
    else if (handler == "Restart")
        Restart();
    else if (handler == "ButtonClickSound")
        ButtonClickSound();
    else if (handler == "ButtonClickSimpleSound")
        ButtonClickSimpleSound();
    else if (handler == "SelectClickSound")
        SelectClickSound();
    else if (handler == "SwapClickSound")
        SwapClickSound();
    else if (handler == "TimeScaleHandler") {
        float val = 1;
        if (HandlerArgument::Float(argument, val, *this, handler)) TimeScaleHandler(val);
    } else {
        return false;
    }
    return true;
}

void PanelManager::Resume() {
    Time::SetTimeScale(1);
    DestroyPanel();
}

// The menu restores the time scale itself.
void PanelManager::Home() { Engine::Get().LoadScene(homeSceneName.name); }

void PanelManager::Restart() {
    Engine::Get().LoadScene(Engine::Get().ActiveSceneName());
    DestroyPanel();
}

void PanelManager::TimeScaleHandler(float val) { Time::SetTimeScale(val); }

void PanelManager::ButtonClickSound() { SpawnSound(SoundClick); }
void PanelManager::ButtonClickSimpleSound() { SpawnSound(ButtonClick); }
void PanelManager::SelectClickSound() { SpawnSound(SelectClick); }
void PanelManager::SwapClickSound() { SpawnSound(swapClick); }

void PanelManager::SpawnSound(const Ref<GameObject>& sound) {
    if (GlobalValue::SoundHandler() == 0 || !sound) return;
    GameObject::Spawn(*sound, transform().position(), Quat());
}

// Also reached from OnDisable while the panel is already being destroyed.
void PanelManager::DestroyPanel() {
    if (!gameObject()->IsDestroying()) GameObject::Destroy(gameObject());
}
