#pragma once
#include <cstdint>
#include <string>

// The game's one facade over the preference store: every saved key with its type and
// default, the key names, and the four link settings. Stateless: every getter reads the
// store at the moment of the call and every setter writes at once, so two properties
// bound to one key ("CurrentLevel") always agree. Absent keys read 0 / false / "".
// No validation: out-of-range values are stored and returned unchanged.
//
// Property -> key -> accessors:
//   FirstRun          "FirstRun"                int    FirstRun()          SetFirstRun(v)
//   TotalCash         "TotalCash"               int    TotalCash()         SetTotalCash(v)
//   TotalGold         "TotalGold"               int    TotalGold()         SetTotalGold(v)
//   CurrentModeIndex  "CurrentModeIndexString"  int    CurrentModeIndex()  SetCurrentModeIndex(v)
//   CurrentLevelIndex "CurrentLevel"            int    CurrentLevelIndex() SetCurrentLevelIndex(v)
//   PlayerIndex       "PlayerIndex"             int    PlayerIndex()       SetPlayerIndex(v)
//   MusicHandler      "MusicHandler"            int    MusicHandler()      SetMusicHandler(v)
//   SoundHandler      "SoundHandler"            int    SoundHandler()      SetSoundHandler(v)
//   GameRated         "GameRated"               int    GameRated()         SetGameRated(v)
//   CurrentLevel      "CurrentLevel"            int    CurrentLevel()      SetCurrentLevel(v)
//   CurrentWeaponList "CurrentWeaponList"       int    CurrentWeaponList() SetCurrentWeaponList(v)
//   CurrentWeaponCat  "CurrentWeaponCat"        int    CurrentWeaponCat()  SetCurrentWeaponCat(v)
//   SelectedWeapon    "SelectedWeapon"          int    SelectedWeapon()    SetSelectedWeapon(v)
//   SaveMapData       "SaveMapData"             string SaveMapData()       SetSaveMapData(s)
//   SaveWeaponsData   "SaveWeaponsData"         string SaveWeaponsData()   SetSaveWeaponsData(s)
//   AutoFire          "AutoFire"                bool   AutoFire()          SetAutoFire(b)  (stored 1 / 0)
//   TutorialDone      "TutorialDone"            int    TutorialDone()      SetTutorialDone(v)
//   stand-alone level n open: LevelKey(n) = "Level<n>", 1 when open
//
// Links (build settings from content/settings.json, never saved in the store):
//   AboutUsString(), CommunityString(), MoreGamesString()  <- links.developerPage
//   PrivacyPolicyString()                                  <- links.privacyPolicy
class GlobalValue {
public:
    // Key names, exactly as stored.
    static constexpr const char* FirstRunString = "FirstRun";
    static constexpr const char* CashString = "TotalCash";
    static constexpr const char* GoldString = "TotalGold";
    static constexpr const char* CurrentModeIndexString = "CurrentModeIndexString";
    static constexpr const char* CurrentLevelIndexString = "CurrentLevel";
    static constexpr const char* PlayerIndexString = "PlayerIndex";
    static constexpr const char* MusicString = "MusicHandler";
    static constexpr const char* SoundString = "SoundHandler";
    static constexpr const char* GameRatedString = "GameRated";
    static constexpr const char* CurrentLevelString = "CurrentLevel";
    static constexpr const char* CurrentWeaponListString = "CurrentWeaponList";
    static constexpr const char* CurrentWeaponCatString = "CurrentWeaponCat";
    static constexpr const char* selectedWeaponString = "SelectedWeapon";
    static constexpr const char* SaveMapDataString = "SaveMapData";
    static constexpr const char* SaveWeaponsDataString = "SaveWeaponsData";
    static constexpr const char* AutoFireString = "AutoFire";
    static constexpr const char* TutorialDoneString = "TutorialDone";
    // Prefix of the character ownership keys: the key is the bare character index ("0", "1", ...).
    static constexpr const char* UnlockWeaponString = "";

    static int32_t FirstRun();
    static void SetFirstRun(int32_t v);
    static int32_t TotalCash();
    static void SetTotalCash(int32_t v);
    static int32_t TotalGold();
    static void SetTotalGold(int32_t v);
    static int32_t CurrentModeIndex();
    static void SetCurrentModeIndex(int32_t v);
    static int32_t CurrentLevelIndex();
    static void SetCurrentLevelIndex(int32_t v);
    static int32_t PlayerIndex();
    static void SetPlayerIndex(int32_t v);
    // 1 = on, 0 = off; also the volume the sound manager applies.
    static int32_t MusicHandler();
    static void SetMusicHandler(int32_t v);
    static int32_t SoundHandler();
    static void SetSoundHandler(int32_t v);
    static int32_t GameRated();
    static void SetGameRated(int32_t v);
    static int32_t CurrentLevel();
    static void SetCurrentLevel(int32_t v);
    static int32_t CurrentWeaponList();
    static void SetCurrentWeaponList(int32_t v);
    static int32_t CurrentWeaponCat();
    static void SetCurrentWeaponCat(int32_t v);
    static int32_t SelectedWeapon();
    static void SetSelectedWeapon(int32_t v);
    static std::string SaveMapData();
    static void SetSaveMapData(const std::string& json);
    static std::string SaveWeaponsData();
    static void SetSaveWeaponsData(const std::string& json);
    // True exactly when the stored value is 1; anything else (absent, 2, -1) reads false.
    static bool AutoFire();
    static void SetAutoFire(bool on);
    // 1 once the controls tutorial has been played to its last step.
    static int32_t TutorialDone();
    static void SetTutorialDone(int32_t v);
    static std::string LevelKey(int32_t n) { return "Level" + std::to_string(n); }

    // Link settings: the developer's store page (all three the same) and the privacy policy.
    static std::string AboutUsString();
    static std::string CommunityString();
    static std::string MoreGamesString();
    static std::string PrivacyPolicyString();
};
