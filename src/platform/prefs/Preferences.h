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
    // `dataDir` is the folder that holds prefs.json (empty for a memory-only store).
    static void Install(PreferenceStore* store, std::filesystem::path dataDir = {});
    // The folder of prefs.json, where saved texts the game cannot read are kept aside;
    // empty while no durable store is installed.
    static const std::filesystem::path& DataDir();
    // Replaces the memory-only store with an empty one (tests start from a fresh install).
    static void ResetMemoryStore();
};
