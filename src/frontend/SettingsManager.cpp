/*
 * Drives a settings window that writes its switch states as words. Starting it asks for an
 * interstitial and fills both labels from GlobalValue; later clicks toggle through SoundManager
 * and rewrite the one label concerned. The link buttons pass addresses from GlobalValue to
 * Services::OpenURL. Disabling leads to Dispose, so hiding the window and closing it end the same
 * way.
 */
#include "frontend/SettingsManager.h"

#include "ads/AdMobManager.h"
#include "audio/SoundManager.h"
#include "core/GlobalValue.h"
#include "platform/engine/CommonHandlers.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/services/Services.h"

SNIPER_COMPONENT(SettingsManager)

namespace {
// Serves both the saved integers and the bool a toggle returns, since true converts to 1 and gives
// "ON".
const char* OnOff(int32_t value) { return value != 0 ? "ON" : "OFF"; }
}  // namespace

void SettingsManager::Fields(FieldVisitor& v) {
    // The base class visits its own fields first; without this call they would be left out.
    Singleton<SettingsManager>::Fields(v);
    v.Field("soundText", soundText);
    v.Field("musicText", musicText);
}

void SettingsManager::OnStart() {
    AdMobManager::Instance()->ShowInterstitial();
    InitSoundAndMusic();
}

// A disabled window is not kept for reuse, so showing it again takes a new copy.
void SettingsManager::OnDisable() { Dispose(); }

const HandlerTable& SettingsManager::Handlers() {
    static const HandlerTable table({CommonHandlers::Dispose<SettingsManager>()},
                                    {
                                        {"MusicHandler", &SettingsManager::MusicHandler},
                                        {"SoundHandler", &SettingsManager::SoundHandler},
                                        {"AdoutUs", &SettingsManager::AdoutUs},
                                        {"PrivacyAndTerms", &SettingsManager::PrivacyAndTerms},
                                        {"Community", &SettingsManager::Community},
                                        {"Forum", &SettingsManager::Forum},
                                        {"InitSoundAndMusic", &SettingsManager::InitSoundAndMusic},
                                    });
    return table;
}

void SettingsManager::InitSoundAndMusic() {
    // Reads the saved values without changing them, so the binding may call it again to refresh
    // the labels.
    if (soundText) soundText->text = OnOff(GlobalValue::SoundHandler());
    if (musicText) musicText->text = OnOff(GlobalValue::MusicHandler());
}

void SettingsManager::MusicHandler() {
    const bool on = SoundManager::Instance()->ToggleMusic();
    if (musicText) musicText->text = OnOff(on);
}

void SettingsManager::SoundHandler() {
    const bool on = SoundManager::Instance()->ToggleSound();
    if (soundText) soundText->text = OnOff(on);
}

void SettingsManager::AdoutUs() { Services::OpenURL(GlobalValue::AboutUsString()); }
void SettingsManager::PrivacyAndTerms() { Services::OpenURL(GlobalValue::PrivacyPolicyString()); }
void SettingsManager::Community() { Services::OpenURL(GlobalValue::CommunityString()); }
void SettingsManager::Forum() { Services::OpenURL(GlobalValue::CommunityString()); }

// Also reached from OnDisable while the window is already being destroyed.
void SettingsManager::Dispose() {
    if (!gameObject()->IsDestroying()) GameObject::Destroy(gameObject());
}
