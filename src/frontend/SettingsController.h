#pragma once
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

// The settings window with tick marks: music and sound switches (saved as 0 or 1 and
// applied at once) and a back button that hides the banner ads and closes the window.
class SettingsController : public Component {
public:
    Ref<Button> btnBack, btnSound, btnMusic;
    Ref<GameObject> tickSound, tickMusic;  // shown while the switch is on

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;
    static const HandlerTable& Handlers();

    void SoundClick();
    void MusicClick();
    void InitSoundAndMusic();
    void Dispose();
};
