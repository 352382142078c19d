/*
 * Feeds arbitrary bytes to WeaponsSaveText as a saved text and checks a full round trip: Read,
 * then AssetOf to turn the parsed categories into the asset that Write takes, then Read and Write
 * again. Input that Read refuses ends the run early.
 */
#include <string>

#include "fuzz/FuzzTargets.h"
#include "weapons/WeaponsAsset.h"
#include "weapons/WeaponsSaveText.h"

namespace {

// Copies flags in their stored order, so list positions survive the trip.
WeaponsAsset AssetOf(const std::vector<WeaponsSaveText::Category>& categories) {
    WeaponsAsset asset;
    for (const WeaponsSaveText::Category& c : categories) {
        WeaponsData& data = asset.weaponsData.emplace_back();
        data.selected = c.selected;
        for (const WeaponsSaveText::Weapon& w : c.weapons) {
            WeaponsList& weapon = data.weaponsList.emplace_back();
            weapon.unlock = w.unlock;
            weapon.buy = w.buy;
            weapon.selected = w.selected;
        }
    }
    return asset;
}

}  // namespace

// An unreadable text says why; a readable one saves and reads back the same flags.
void FuzzTargets::SaveWeaponsData(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto stored = WeaponsSaveText::Read(text, why);
    if (!stored) {
        FUZZ_CHECK(!why.empty());
        return;
    }
    const std::string saved = WeaponsSaveText::Write(AssetOf(*stored));
    std::string again;
    const auto reread = WeaponsSaveText::Read(saved, again);
    FUZZ_CHECK(reread.has_value());
    // Compares two written texts, not the input with its copy, so input may be laid out
    // differently from what Write produces.
    FUZZ_CHECK(WeaponsSaveText::Write(AssetOf(*reread)) == saved);
}
