/*
 * Looks the store up in a slot owned by the current engine on each call, so an Install() shows at
 * the next Store() call, while references taken earlier keep their old target.
 */
#include "platform/prefs/Preferences.h"

#include "platform/engine/Engine.h"

namespace {
struct PreferenceSlot final : EngineService {
    PreferenceStore memory;
    PreferenceStore* installed = nullptr;
};

PreferenceSlot& Slot() { return Engine::Get().Service<PreferenceSlot>(); }
}  // namespace

PreferenceStore& Preferences::Store() {
    PreferenceSlot& slot = Slot();
    return slot.installed ? *slot.installed : slot.memory;
}

std::filesystem::path Preferences::DataDir() { return Store().DataDir(); }

void Preferences::Install(PreferenceStore* store) { Slot().installed = store; }
