/*
 * Checks the static properties that put game state into the preference store under fixed keys.
 * Integer properties share one table of key, getter and setter, and the same checks run over each
 * row. The tests go through the property on one side and through Preferences::Store() on the
 * other, which shows both the key used and that no copy is held in between. The links are the
 * exception: they are read from Settings and not stored.
 */
#include <gtest/gtest.h>

#include "core/GlobalValue.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"
#include "platform/services/Settings.h"

namespace {

class GlobalValueTest : public ::testing::Test {
protected:
    Engine engine;
};

// Plain function pointers are enough because the getters and setters are static, and they let one
// loop cover properties that share nothing but their types.
struct IntProperty {
    const char* key;
    int32_t (*get)();
    void (*set)(int32_t);
};

// "CurrentLevel" is listed twice because two pairs of accessors use that one key.
const IntProperty kIntProperties[] = {
    {"FirstRun", GlobalValue::FirstRun, GlobalValue::SetFirstRun},
    {"TotalCash", GlobalValue::TotalCash, GlobalValue::SetTotalCash},
    {"TotalGold", GlobalValue::TotalGold, GlobalValue::SetTotalGold},
    {"CurrentModeIndexString", GlobalValue::CurrentModeIndex, GlobalValue::SetCurrentModeIndex},
    {"CurrentLevel", GlobalValue::CurrentLevelIndex, GlobalValue::SetCurrentLevelIndex},
    {"PlayerIndex", GlobalValue::PlayerIndex, GlobalValue::SetPlayerIndex},
    {"MusicHandler", GlobalValue::MusicHandler, GlobalValue::SetMusicHandler},
    {"SoundHandler", GlobalValue::SoundHandler, GlobalValue::SetSoundHandler},
    {"GameRated", GlobalValue::GameRated, GlobalValue::SetGameRated},
    {"CurrentLevel", GlobalValue::CurrentLevel, GlobalValue::SetCurrentLevel},
    {"CurrentWeaponList", GlobalValue::CurrentWeaponList, GlobalValue::SetCurrentWeaponList},
    {"CurrentWeaponCat", GlobalValue::CurrentWeaponCat, GlobalValue::SetCurrentWeaponCat},
    {"SelectedWeapon", GlobalValue::SelectedWeapon, GlobalValue::SetSelectedWeapon},
};

TEST_F(GlobalValueTest, FreshInstallReadsZeroFalseAndEmpty) {
    for (const IntProperty& p : kIntProperties) EXPECT_EQ(p.get(), 0) << p.key;
    EXPECT_EQ(GlobalValue::SaveMapData(), "");
    EXPECT_EQ(GlobalValue::SaveWeaponsData(), "");
    EXPECT_FALSE(GlobalValue::AutoFire());
}

TEST_F(GlobalValueTest, EveryIntPropertyWritesItsOwnKeyUnchanged) {
    for (const IntProperty& p : kIntProperties) {
        Engine caseEngine;
        p.set(-123456);  // no range check: out-of-range values survive
        EXPECT_EQ(Preferences::Store().GetInt(p.key), -123456) << p.key;
        EXPECT_EQ(p.get(), -123456) << p.key;
        // Writes behind the setter's back: a getter with a cached copy would still return -123456
        // here. CoinManager, in contrast, does keep such a copy.
        Preferences::Store().SetInt(p.key, 42);  // and reads go to the store every time
        EXPECT_EQ(p.get(), 42) << p.key;
    }
}

TEST_F(GlobalValueTest, ModeIndexLivesUnderItsStringSuffixedKey) {
    GlobalValue::SetCurrentModeIndex(2);
    EXPECT_EQ(Preferences::Store().GetInt("CurrentModeIndexString"), 2);
    // The key without the suffix still reads 0, so the write went to the longer key alone.
    EXPECT_EQ(Preferences::Store().GetInt("CurrentModeIndex"), 0);
}

// Writing either property changes the other, so the two cannot hold different levels at the same
// time.
TEST_F(GlobalValueTest, CurrentLevelAndCurrentLevelIndexShareOneKey) {
    GlobalValue::SetCurrentLevel(3);
    EXPECT_EQ(GlobalValue::CurrentLevelIndex(), 3);
    GlobalValue::SetCurrentLevelIndex(7);
    EXPECT_EQ(GlobalValue::CurrentLevel(), 7);
}

TEST_F(GlobalValueTest, JsonStringsRoundTripThroughTheirKeys) {
    GlobalValue::SetSaveMapData(R"({"Maps":[]})");
    // Text that is not JSON is stored and returned unchanged, so whoever reads it has to cope with
    // bad content.
    GlobalValue::SetSaveWeaponsData("not json at all");  // parsing is the reader's concern
    EXPECT_EQ(Preferences::Store().GetString("SaveMapData"), R"({"Maps":[]})");
    EXPECT_EQ(GlobalValue::SaveWeaponsData(), "not json at all");
}

TEST_F(GlobalValueTest, AutoFireIsTrueOnlyForOne) {
    // Includes 2 and -1 because a plain conversion to bool would turn them into true.
    for (int32_t stored : {0, 1, 2, -1}) {
        Preferences::Store().SetInt("AutoFire", stored);
        EXPECT_EQ(GlobalValue::AutoFire(), stored == 1) << stored;
    }
    GlobalValue::SetAutoFire(true);
    EXPECT_EQ(Preferences::Store().GetInt("AutoFire"), 1);
    GlobalValue::SetAutoFire(false);
    EXPECT_EQ(Preferences::Store().GetInt("AutoFire"), 0);
}

TEST_F(GlobalValueTest, LinksComeFromSettingsAndAreNeverSaved) {
    Settings::Install(nlohmann::json::parse(
        R"({"links": {"developerPage": "https://dev.example/page", "privacyPolicy": "https://dev.example/privacy"}})"));
    // Three of the links read the same "developerPage" setting; only the privacy policy has an
    // entry of its own.
    EXPECT_EQ(GlobalValue::AboutUsString(), "https://dev.example/page");
    EXPECT_EQ(GlobalValue::CommunityString(), "https://dev.example/page");
    EXPECT_EQ(GlobalValue::MoreGamesString(), "https://dev.example/page");
    EXPECT_EQ(GlobalValue::PrivacyPolicyString(), "https://dev.example/privacy");
    // A string that was never stored reads as empty, so this shows that fetching the link saved
    // nothing under its name.
    EXPECT_EQ(Preferences::Store().GetString("AboutUsString"), "");
}

}  // namespace
