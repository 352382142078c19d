/*
 * Every access goes through Store(), which prefers the installed pointer and otherwise falls back
 * to one static memory store, so callers get a usable store before the host installs its own.
 */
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
}  // namespace

PreferenceStore& Preferences::Store() { return Installed() ? *Installed() : MemoryStore(); }

std::filesystem::path Preferences::DataDir() { return Store().DataDir(); }

void Preferences::Install(PreferenceStore* store) { Installed() = store; }

void Preferences::ResetMemoryStore() { MemoryStore() = PreferenceStore(); }
