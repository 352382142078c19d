#pragma once
#include <filesystem>

#include "platform/prefs/PreferenceStore.h"

// The game's one preference store. The host installs the durable store for the data
// folder; until then (and in unit tests) a memory-only store is used.
class Preferences {
public:
    static PreferenceStore& Store();
    // The folder of the installed store's prefs.json (where files that belong with the
    // save go); empty while the store is memory only.
    static std::filesystem::path DataDir();
    // The store must outlive its installation; pass nullptr to go back to memory only.
    static void Install(PreferenceStore* store);
    // Replaces the memory-only store with an empty one (tests start from a fresh install).
    static void ResetMemoryStore();
};
