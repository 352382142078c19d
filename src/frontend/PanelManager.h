#pragma once
#include <string>

#include "frontend/WindowType.h"
#include "platform/engine/GameObject.h"

// A pause, level-up or level-fail panel. A pause panel slows the scene to 0.03 while it
// is shown (it keeps crawling rather than stopping); hiding any panel destroys it.
// Its buttons resume, restart or go home, and its click-sound handlers spawn short
// self-removing sound objects while sound effects are on.
class PanelManager : public Component {
public:
    static constexpr float pauseTimeScale = 0.03f;

    WindowType panelType = WindowType::Pause;
    SceneName homeSceneName = "Menu";
    // Click-sound templates (each removes itself through DestroySOund).
    Ref<GameObject> SoundClick, ButtonClick, SelectClick, swapClick;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    static const HandlerTable& Handlers();

    void Resume();
    void Home();
    // Reloads the active scene by its name; the time scale is left to that scene.
    void Restart();
    void TimeScaleHandler(float val);
    void ButtonClickSound();
    void ButtonClickSimpleSound();
    void SelectClickSound();
    void SwapClickSound();

private:
    void SpawnSound(const Ref<GameObject>& sound);
    void DestroyPanel();
};
