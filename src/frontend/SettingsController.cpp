/*
 * Ties a window's buttons and tick marks to the saved sound and music switches. OnCreate attaches
 * the listeners, OnStart sets the ticks from GlobalValue, and from then on each click toggles
 * through SoundManager and shows the state it returns. The click methods can also be reached by
 * name through the handler table; a button wired both ways would toggle twice.
 */
#include "frontend/SettingsController.h"

#include "ads/AdMobManager.h"
#include "audio/SoundManager.h"
#include "core/GlobalValue.h"
#include "platform/engine/CommonHandlers.h"
#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(SettingsController)

void SettingsController::Fields(FieldVisitor& v) {
    v.Field("btnBack", btnBack);
    v.Field("btnSound", btnSound);
    v.Field("btnMusic", btnMusic);
    v.Field("tickSound", tickSound);
    v.Field("tickMusic", tickMusic);
}

void SettingsController::OnCreate() {
    // Each reference is optional: a window that lacks one button still gets the others.
    if (btnBack) btnBack->AddListener(this, [this] { Dispose(); });
    if (btnSound) btnSound->AddListener(this, [this] { SoundClick(); });
    if (btnMusic) btnMusic->AddListener(this, [this] { MusicClick(); });
}

void SettingsController::OnStart() { InitSoundAndMusic(); }

const HandlerTable& SettingsController::Handlers() {
    static const HandlerTable table({CommonHandlers::Dispose<SettingsController>()},
                                    {
                                        {"SoundClick", &SettingsController::SoundClick},
                                        {"MusicClick", &SettingsController::MusicClick},
                                        {"InitSoundAndMusic", &SettingsController::InitSoundAndMusic},
                                    });
    return table;
}

void SettingsController::InitSoundAndMusic() {
    // Any nonzero saved value counts as on, so 1 shows the tick and 0 hides it.
    if (tickSound) tickSound->SetActive(GlobalValue::SoundHandler() != 0);
    if (tickMusic) tickMusic->SetActive(GlobalValue::MusicHandler() != 0);
}

void SettingsController::SoundClick() {
    // The toggle happens even when no tick object is set.
    const bool on = SoundManager::Instance()->ToggleSound();
    if (tickSound) tickSound->SetActive(on);
}

void SettingsController::MusicClick() {
    const bool on = SoundManager::Instance()->ToggleMusic();
    if (tickMusic) tickMusic->SetActive(on);
}

void SettingsController::Dispose() {
    AdMobManager::Instance()->HideAdMobBanner();
    GameObject::Destroy(gameObject());
}
