#pragma once
#include "core/Singleton.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

// The settings window with "ON"/"OFF" labels for music and sound and link buttons
// (about us, privacy and terms, community, forum). Each switch saves 0 or 1 at once and
// applies the volume; hiding the window destroys it.
class SettingsManager : public Singleton<SettingsManager> {
public:
    Ref<Text> soundText;
    Ref<Text> musicText;

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnDisable() override;
    static const HandlerTable& Handlers();

    void MusicHandler();
    void SoundHandler();
    void AdoutUs();
    void PrivacyAndTerms();
    void Community();
    // The forum is the community page.
    void Forum();
    void InitSoundAndMusic();
    void Dispose();
};
