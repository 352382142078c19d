/*
 * Ties each typed accessor to its key in the preference store, with the numbers passing through
 * two small helpers and the two save texts going in as strings. Link getters read the build
 * settings instead and have no setters. Nothing is cached or checked here, so a caller that must
 * not save a bad value has to test it first.
 */
#include "core/GlobalValue.h"

#include "platform/prefs/Preferences.h"
#include "platform/services/Settings.h"

namespace {
// No default is passed, so the store decides what an absent key reads as.
int32_t ReadInt(const char* key) { return Preferences::Store().GetInt(key); }
void WriteInt(const char* key, int32_t v) { Preferences::Store().SetInt(key, v); }
// One source for three links: changing the setting changes them all together.
std::string DeveloperPage() { return Settings::String("links.developerPage"); }
}  // namespace

int32_t GlobalValue::FirstRun() { return ReadInt(FirstRunString); }
void GlobalValue::SetFirstRun(int32_t v) { WriteInt(FirstRunString, v); }

int32_t GlobalValue::TotalCash() { return ReadInt(CashString); }
void GlobalValue::SetTotalCash(int32_t v) { WriteInt(CashString, v); }

int32_t GlobalValue::TotalGold() { return ReadInt(GoldString); }
void GlobalValue::SetTotalGold(int32_t v) { WriteInt(GoldString, v); }

// The key text itself ends in "String"; shortening it would cut off values already saved.
int32_t GlobalValue::CurrentModeIndex() { return ReadInt(CurrentModeIndexString); }
void GlobalValue::SetCurrentModeIndex(int32_t v) { WriteInt(CurrentModeIndexString, v); }

// Shares its key with CurrentLevel below: after SetCurrentLevelIndex(3), CurrentLevel() returns 3
// as well. The key has two constants, and both must keep the same text for this to hold.
int32_t GlobalValue::CurrentLevelIndex() { return ReadInt(CurrentLevelIndexString); }
void GlobalValue::SetCurrentLevelIndex(int32_t v) { WriteInt(CurrentLevelIndexString, v); }

int32_t GlobalValue::PlayerIndex() { return ReadInt(PlayerIndexString); }
void GlobalValue::SetPlayerIndex(int32_t v) { WriteInt(PlayerIndexString, v); }

int32_t GlobalValue::MusicHandler() { return ReadInt(MusicString); }
void GlobalValue::SetMusicHandler(int32_t v) { WriteInt(MusicString, v); }

int32_t GlobalValue::SoundHandler() { return ReadInt(SoundString); }
void GlobalValue::SetSoundHandler(int32_t v) { WriteInt(SoundString, v); }

int32_t GlobalValue::GameRated() { return ReadInt(GameRatedString); }
void GlobalValue::SetGameRated(int32_t v) { WriteInt(GameRatedString, v); }
int32_t GlobalValue::TutorialDone() { return ReadInt(TutorialDoneString); }
void GlobalValue::SetTutorialDone(int32_t v) { WriteInt(TutorialDoneString, v); }

int32_t GlobalValue::CurrentLevel() { return ReadInt(CurrentLevelString); }
void GlobalValue::SetCurrentLevel(int32_t v) { WriteInt(CurrentLevelString, v); }

int32_t GlobalValue::CurrentWeaponList() { return ReadInt(CurrentWeaponListString); }
void GlobalValue::SetCurrentWeaponList(int32_t v) { WriteInt(CurrentWeaponListString, v); }

int32_t GlobalValue::CurrentWeaponCat() { return ReadInt(CurrentWeaponCatString); }
void GlobalValue::SetCurrentWeaponCat(int32_t v) { WriteInt(CurrentWeaponCatString, v); }

int32_t GlobalValue::SelectedWeapon() { return ReadInt(selectedWeaponString); }
void GlobalValue::SetSelectedWeapon(int32_t v) { WriteInt(selectedWeaponString, v); }

// Passed through as raw text. MapsData::SaveGame produces it and MapsProgressReader parses that
// form, so a change of format concerns those two and not this accessor.
std::string GlobalValue::SaveMapData() { return Preferences::Store().GetString(SaveMapDataString); }
void GlobalValue::SetSaveMapData(const std::string& json) {
    Preferences::Store().SetString(SaveMapDataString, json);
}

std::string GlobalValue::SaveWeaponsData() { return Preferences::Store().GetString(SaveWeaponsDataString); }
void GlobalValue::SetSaveWeaponsData(const std::string& json) {
    Preferences::Store().SetString(SaveWeaponsDataString, json);
}

// Kept as an int, and the setter writes just 1 or 0, so what it stores reads back as the same
// bool.
bool GlobalValue::AutoFire() { return ReadInt(AutoFireString) == 1; }
void GlobalValue::SetAutoFire(bool on) { WriteInt(AutoFireString, on ? 1 : 0); }

// Unlike the key constants whose names also end in "String", these functions return the link
// itself.
std::string GlobalValue::AboutUsString() { return DeveloperPage(); }
std::string GlobalValue::CommunityString() { return DeveloperPage(); }
std::string GlobalValue::MoreGamesString() { return DeveloperPage(); }
std::string GlobalValue::PrivacyPolicyString() { return Settings::String("links.privacyPolicy"); }
