/*
 * Maps each getter and setter pair onto one fixed key of the shared preference store. No value is
 * cached here, so a read asks the store again and a write passes its value on without a range
 * check. Both halves of a pair must use the same key string, or a written value would not be read
 * back.
 */
#include "weapons/mu_GlobalValue.h"

#include "platform/prefs/Preferences.h"

namespace {
// Asked for on each call, so no reference to the store is held here between calls.
PreferenceStore& Store() { return Preferences::Store(); }
}  // namespace

int32_t mu_GlobalValue::TotalCoin() { return Store().GetInt("TotalCoins"); }
void mu_GlobalValue::SetTotalCoin(int32_t v) { Store().SetInt("TotalCoins", v); }
// The key says gold where the accessor says diamond; the coin total has its own key, "TotalCoins".
int32_t mu_GlobalValue::TotalDiamond() { return Store().GetInt("TotalGold"); }
void mu_GlobalValue::SetTotalDiamond(int32_t v) { Store().SetInt("TotalGold", v); }
int32_t mu_GlobalValue::CurrentLevelIndex() { return Store().GetInt("CurrentLevel"); }
void mu_GlobalValue::SetCurrentLevelIndex(int32_t v) { Store().SetInt("CurrentLevel", v); }
int32_t mu_GlobalValue::PlayerIndex() { return Store().GetInt("PlayerIndex"); }
void mu_GlobalValue::SetPlayerIndex(int32_t v) { Store().SetInt("PlayerIndex", v); }
int32_t mu_GlobalValue::MusicHandler() { return Store().GetInt("MusicHandler"); }
void mu_GlobalValue::SetMusicHandler(int32_t v) { Store().SetInt("MusicHandler", v); }
int32_t mu_GlobalValue::SoundHandler() { return Store().GetInt("SoundHandler"); }
void mu_GlobalValue::SetSoundHandler(int32_t v) { Store().SetInt("SoundHandler", v); }
int32_t mu_GlobalValue::SelectedLoadout() { return Store().GetInt("LoadoutID"); }
void mu_GlobalValue::SetSelectedLoadout(int32_t v) { Store().SetInt("LoadoutID", v); }
int32_t mu_GlobalValue::FirstOpen() { return Store().GetInt("FirstOpen"); }
void mu_GlobalValue::SetFirstOpen(int32_t v) { Store().SetInt("FirstOpen", v); }
std::string mu_GlobalValue::Loadouts() { return Store().GetString("LoadoutsUnlock"); }
void mu_GlobalValue::SetLoadouts(const std::string& v) { Store().SetString("LoadoutsUnlock", v); }
