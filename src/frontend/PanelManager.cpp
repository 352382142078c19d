#include "frontend/PanelManager.h"

#include "core/GlobalValue.h"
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

const HandlerTable& PanelManager::Handlers() {
    static const HandlerTable table{
        {"Resume", &PanelManager::Resume},
        {"Home", &PanelManager::Home},
        {"Restart", &PanelManager::Restart},
        {"ButtonClickSound", &PanelManager::ButtonClickSound},
        {"ButtonClickSimpleSound", &PanelManager::ButtonClickSimpleSound},
        {"SelectClickSound", &PanelManager::SelectClickSound},
        {"SwapClickSound", &PanelManager::SwapClickSound},
        {"TimeScaleHandler", &PanelManager::TimeScaleHandler},
    };
    return table;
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
