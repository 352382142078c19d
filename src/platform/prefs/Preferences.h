#pragma once
#include <filesystem>

#include "platform/prefs/PreferenceStore.h"

// The current engine's preference store. The host installs the durable store for the data
// folder; until then (and in unit tests) the engine's own memory-only store is used, so a
// new engine starts from a fresh install.
class Preferences {
public:
    static PreferenceStore& Store();
    // The folder of the installed store's prefs.json (where files that belong with the
    // save go); empty while the store is memory only.
    static std::filesystem::path DataDir();
    // The store must outlive its installation; pass nullptr to go back to memory only.
    static void Install(PreferenceStore* store);
};
