#pragma once
#include <string>

#include "audio/ClickSounds.h"
#include "frontend/WindowType.h"
#include "platform/engine/GameObject.h"

// A pause, level-up or level-fail panel. A pause panel slows the scene to 0.03 while it
// is shown (it keeps crawling rather than stopping); hiding any panel destroys it.
// Its buttons resume, restart or go home, and play the interface click sounds
// (ClickSounds; each template removes itself through DestroySOund).
class PanelManager : public ClickSounds {
public:
    static constexpr float kPauseTimeScale = 0.03f;

    WindowType panelType = WindowType::Pause;
    SceneName homeSceneName = "Menu";

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    static const HandlerTable& Handlers();

    void Resume();
    void Home();
    // Reloads the active scene by its name; the time scale is left to that scene.
    void Restart();

private:
    void DestroyPanel();
};
