#pragma once
#include <cstdint>
#include <string>

// The loadout keys, a second facade over the preference store. Nothing in the game reads
// or writes them yet; they are kept so the saved key set stays whole. Int keys read 0 and
// text keys "" when absent.
//   TotalCoin "TotalCoins", TotalDiamond "TotalGold" (the diamond total), CurrentLevelIndex
//   "CurrentLevel", PlayerIndex "PlayerIndex", MusicHandler "MusicHandler", SoundHandler
//   "SoundHandler", SelectedLoadout "LoadoutID", Loadouts "LoadoutsUnlock" (text), FirstOpen "FirstOpen".
class mu_GlobalValue {
public:
    static int32_t TotalCoin();
    static void SetTotalCoin(int32_t v);
    static int32_t TotalDiamond();
    static void SetTotalDiamond(int32_t v);
    static int32_t CurrentLevelIndex();
    static void SetCurrentLevelIndex(int32_t v);
    static int32_t PlayerIndex();
    static void SetPlayerIndex(int32_t v);
    static int32_t MusicHandler();
    static void SetMusicHandler(int32_t v);
    static int32_t SoundHandler();
    static void SetSoundHandler(int32_t v);
    static int32_t SelectedLoadout();
    static void SetSelectedLoadout(int32_t v);
    static std::string Loadouts();
    static void SetLoadouts(const std::string& v);
    static int32_t FirstOpen();
    static void SetFirstOpen(int32_t v);
};
