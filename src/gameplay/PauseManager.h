#pragma once
#include <string>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class SoundManager;

// The in-mission pause window: resume, restart, home, and the music and sound switches
// (0 = off, 1 = on, applied as volumes at once). It shows ads when it opens; the pause
// panel beside it on the window (PanelManager) slows the scene while it is shown, and
// every way out returns the time scale to 1.
class PauseManager : public Component {
public:
    static constexpr const char* kOnText = "ON";
    static constexpr const char* kOffText = "OFF";

    Ref<Button> btnHome, btnRestart, btnResume;
    Ref<Button> btnMusic, btnSound;  // their clicks are bound in the authored window
    Ref<Text> txtMusic, txtSound;
    Ref<SoundManager> soundManager;

    void Fields(FieldVisitor& v) override;
    static const HandlerTable& Handlers();
    void OnCreate() override;
    void OnStart() override;

    void OnHomeClick();
    void OnRestartClick();
    void OnResumeClick();
    void MusicHandler();
    void SoundHandler();
    // The switch labels from the saved switches.
    void InitSoundAndMusic();
    void Dispose();

private:
    static void ShowSwitch(const Ref<Text>& label, bool on);
};
