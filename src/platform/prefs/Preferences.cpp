#include "platform/prefs/Preferences.h"

namespace {
PreferenceStore& MemoryStore() {
    static PreferenceStore store;
    return store;
}
PreferenceStore*& Installed() {
    static PreferenceStore* store = nullptr;
    return store;
}
std::filesystem::path& InstalledDir() {
    static std::filesystem::path dir;
    return dir;
}
}  // namespace

PreferenceStore& Preferences::Store() { return Installed() ? *Installed() : MemoryStore(); }

std::filesystem::path Preferences::DataDir() { return Store().DataDir(); }

void Preferences::Install(PreferenceStore* store, std::filesystem::path dataDir) {
    Installed() = store;
    InstalledDir() = store ? std::move(dataDir) : std::filesystem::path();
}

const std::filesystem::path& Preferences::DataDir() { return InstalledDir(); }

void Preferences::ResetMemoryStore() { MemoryStore() = PreferenceStore(); }
