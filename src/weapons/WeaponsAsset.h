#pragma once
#include <string>
#include <vector>

#include "platform/engine/Fields.h"
#include "weapons/WeaponsData.h"

// The weapon catalogue: one shared instance for the run (store, campaign navigator and
// adventure screen hold the same object). Statistics, prices, pictures and models are
// authored; only the ownership flags are saved, as one text under "SaveWeaponsData".
class WeaponsAsset {
public:
    std::vector<WeaponsData> weaponsData;

    void Fields(FieldVisitor& v) { v.Field("weaponsData", weaponsData); }

    // Writes the flags as the saved text (also as a log line) and stores it. A stored
    // text that does not read is kept aside in a file first, so no save is lost silently.
    void SaveGame();
    // Clears every flag; the first weapon of the first category becomes owned and
    // equipped (when there is one); then saves.
    void ResetData();

    // The weapon at (cat, list), or null when either index is out of range.
    WeaponsList* Weapon(int cat, int list);
    WeaponsData* Category(int cat);
};
