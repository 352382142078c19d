/*
 * Runs a pop-up panel whose life is tied to being enabled: enabling it may slow the scene, and
 * disabling it destroys the object. Resume and Restart end in DestroyPanel themselves, while Home
 * relies on the scene load.
 */
#include "frontend/PanelManager.h"

#include "platform/engine/CommonHandlers.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

SNIPER_COMPONENT(PanelManager)

void PanelManager::Fields(FieldVisitor& v) {
    v.Field("panelType", panelType);
    v.Field("homeSceneName", homeSceneName);
    ClickSounds::Fields(v);
}

void PanelManager::OnEnable() {
    // Level-up and level-fail panels leave the scene at its current speed.
    if (panelType == WindowType::Pause) Time::SetTimeScale(kPauseTimeScale);
}

void PanelManager::OnDisable() { DestroyPanel(); }

const HandlerTable& PanelManager::Handlers() {
    static const HandlerTable table({ClickSounds::Handlers(), CommonHandlers::TimeScale()},
                                    {
                                        {"Resume", &PanelManager::Resume},
                                        {"Home", &PanelManager::Home},
                                        {"Restart", &PanelManager::Restart},
                                    });
    return table;
}

void PanelManager::Resume() {
    // DestroyPanel leaves the time scale alone, so without this line the scene would go on at 0.03
    // after the panel closed.
    Time::SetTimeScale(1);
    DestroyPanel();
}

// The menu restores the time scale itself.
void PanelManager::Home() { Engine::Get().LoadScene(homeSceneName.name); }

void PanelManager::Restart() {
    Engine::Get().LoadScene(Engine::Get().ActiveSceneName());
    DestroyPanel();
}

// Also reached from OnDisable while the panel is already being destroyed.
void PanelManager::DestroyPanel() {
    if (!gameObject()->IsDestroying()) GameObject::Destroy(gameObject());
}
