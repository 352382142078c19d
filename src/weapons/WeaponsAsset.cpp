/*
 * Writes the catalogue's ownership flags to the saved text, resets them to a fresh start and looks
 * up entries by index. ResetData ends in SaveGame, so a reset is stored at once. The lookups
 * return pointers into the vectors, which stay valid only while those vectors are not resized.
 */
#include "weapons/WeaponsAsset.h"

#include "core/GlobalValue.h"
#include "platform/content/AssetRegistry.h"
#include "platform/engine/Log.h"
#include "weapons/UnreadableSave.h"
#include "weapons/WeaponsSaveText.h"

SNIPER_ASSET(WeaponsAsset)

void WeaponsAsset::SaveGame() {
    // Read before SetSaveWeaponsData replaces the stored text; after that call there would be
    // nothing left to keep aside.
    const std::string previous = GlobalValue::SaveWeaponsData();
    std::string why;
    // Unreadable, or read with an entry left out: either way it is about to be replaced.
    if (!previous.empty() && (!WeaponsSaveText::Read(previous, why) || !why.empty()))
        UnreadableSave::KeepAside(GlobalValue::SaveWeaponsDataString, previous, why);
    const std::string text = WeaponsSaveText::Write(*this);
    Log::Detail(text);
    GlobalValue::SetSaveWeaponsData(text);
}

void WeaponsAsset::ResetData() {
    for (WeaponsData& category : weaponsData) {
        category.selected = false;
        for (WeaponsList& weapon : category.weaponsList) weapon.unlock = weapon.buy = weapon.selected = false;
    }
    // An empty catalogue, or a first category without weapons, is saved with nothing owned or
    // equipped.
    if (!weaponsData.empty() && !weaponsData.front().weaponsList.empty()) {
        weaponsData.front().selected = true;
        WeaponsList& first = weaponsData.front().weaponsList.front();
        first.unlock = first.buy = first.selected = true;
    }
    SaveGame();
}

WeaponsData* WeaponsAsset::Category(int cat) {
    if (cat < 0 || cat >= static_cast<int>(weaponsData.size())) return nullptr;
    return &weaponsData[cat];
}

// With two weapons in category 0, (0, 1) gives the second one and (0, 2) gives null.
WeaponsList* WeaponsAsset::Weapon(int cat, int list) {
    WeaponsData* category = Category(cat);
    if (!category || list < 0 || list >= static_cast<int>(category->weaponsList.size())) return nullptr;
    return &category->weaponsList[list];
}
