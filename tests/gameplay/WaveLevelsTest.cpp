#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ai/AI.h"
#include "core/GlobalValue.h"
#include "gameplay/GameController.h"
#include "host/headless/Marksman.h"
#include "platform/ads/AdOverlay.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/ui/Button.h"
#include "support/LogCapture.h"
#include "support/MissionBoot.h"

namespace {

// The stand-alone wave levels as a player reaches them in the shipped game: the main
// menu's mode button, the character selection, the level list, the loading screen and
// the level's own scene, from a fresh install.
class WaveLevelsTest : public MissionBoot {
protected:
    static constexpr float kCoarseFrame = 1.0f / 20;

    void SetUp() override { BootToMenu(); }

    void Coarse(float seconds) {
        for (int n = static_cast<int>(seconds / kCoarseFrame + 0.5f); n > 0; --n) {
            app.engine().Step(kCoarseFrame);
            Input::EndFrame();
        }
    }
    // Clicks the button at `path` once it is up, within `seconds`.
    void Click(const std::string& path, float seconds = 5) {
        for (float waited = 0; waited <= seconds; waited += kCoarseFrame) {
            GameObject* go = GameObject::Find(path);
            if (go && go->activeInHierarchy()) {
                go->GetComponent<Button>()->Click();
                Coarse(kCoarseFrame);
                return;
            }
            Coarse(kCoarseFrame);
        }
        FAIL() << path << " never came up";
    }
    void WaitForScene(const std::string& scene, float seconds = 10) {
        for (float waited = 0; waited <= seconds && app.engine().ActiveSceneName() != scene; waited += 0.25f)
            Coarse(0.25f);
        ASSERT_EQ(app.engine().ActiveSceneName(), scene);
        Coarse(0.2f);
    }
    // Main menu -> character selection -> its SELECT: the level list.
    void OpenLevelList() {
        Click("WinMainMenu/btnWaveLevels");
        WaitForScene("CharacterSelection");
        Click("WinCharacterSelection/Panel/btnSelect");
        ASSERT_TRUE(GameObject::Find("WinLevelList"));
    }
    GameController* PlayHighlighted() {
        Click("WinLevelList/btnPlay");
        WaitForScene("WaveLevel");
        return GameController::Instance.Get();
    }
    // Every enemy falls as it appears, the player kept alive, until `until` holds.
    template <class Until>
    void Fight(Until until, float limit = 180) {
        for (float t = 0; t < limit && !until(); t += 0.5f) {
            for (AI* ai : FindObjectsOfType<AI>())
                if (auto* enemy = ai->gameObject()->GetComponent<CharacterDamage>();
                    enemy && enemy->hitPoints > 0)
                    enemy->ApplyDamage(10000, DamageInfo{});
            Coarse(0.5f);
        }
    }
    static bool Up(const char* path) {
        GameObject* go = GameObject::Find(path);
        return go && go->activeInHierarchy();
    }
    // The horde, every level before it open, from the level list.
    GameController* PlayHorde() {
        for (int level = 1; level <= kHorde; ++level)
            Preferences::Store().SetInt(GlobalValue::LevelKey(level), 1);
        GlobalValue::SetCurrentLevel(kHorde);
        GlobalValue::SetGameRated(1);  // the victory window, not the rating prompt
        OpenLevelList();
        EXPECT_EQ(GameObject::Find("WinLevelList/txtLevelNo")->GetComponent<Text>()->text, "Horde");
        GameController* controller = PlayHighlighted();
        EXPECT_TRUE(controller && controller->currentLevel == kHorde);
        return controller;
    }
    // The horde played by the autoplay bot's marksman at `skill`, every shot the weapon's
    // own ray through the input layer, until a result window comes up: whether it was the
    // victory.
    bool HordeWonAt(float skill, Marksman::Tally& tally) {
        GameController* controller = PlayHorde();
        if (!controller) return false;
        std::mt19937 random(1);
        Marksman marksman(skill, 0, random);
        marksman.Begin(controller->player->GetComponent<PlayerCharacter>());
        constexpr float kFrame = 1.0f / 30;  // fine enough for the aim, half the cost of 60 Hz
        for (float t = 0; t < kHordeLimit && !Up(kVictory) && !Up(kDefeat); t += kFrame) {
            marksman.Frame();
            app.engine().Step(kFrame);
            Input::EndFrame();
        }
        tally = marksman.tally();
        marksman.End();
        EXPECT_TRUE(Up(kVictory) || Up(kDefeat)) << "no result after " << kHordeLimit << " s";
        return Up(kVictory);
    }
    static constexpr int kHorde = 13;
    static constexpr float kHordeLimit = 900;  // game seconds
    static constexpr const char* kVictory = "WinWaveComplete/Panel/btnReplay";
    static constexpr const char* kDefeat = "WinWaveFail/Panel/btnReplay";

    // Waits out any full-screen ad (headless, they end by themselves).
    void WaitForAds() {
        for (float t = 0; t < 30 && AdOverlay::Current(); t += 0.5f) Coarse(0.5f);
    }
};

// The level highlighted is the level played; winning it opens the next, which the list
// then highlights, and the victory window's NEXT LEVEL plays it.
TEST_F(WaveLevelsTest, TheHighlightedLevelIsPlayedAndAWinOpensTheNext) {
    OpenLevelList();
    for (const char* level :
         {"WinLevelList/Levels/Level0", "WinLevelList/Levels/Level9", "WinLevelList/Levels/Level13"})
        EXPECT_TRUE(GameObject::Find(level)) << level;
    EXPECT_EQ(GameObject::Find("WinLevelList/txtLevelNo")->GetComponent<Text>()->text, "Level 1");
    GameController* controller = PlayHighlighted();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->currentLevel, 0);
    LogCapture log;
    Fight([] { return Up("WinWaveComplete/Panel/btnReplay"); });
    ASSERT_TRUE(Up("WinWaveComplete/Panel/btnReplay")) << "no victory window";
    EXPECT_EQ(Preferences::Store().GetInt("Level1"), 1);
    EXPECT_EQ(GlobalValue::CurrentLevel(), 1);
    for (const std::string& warning : log.warnings) ADD_FAILURE() << warning;
    WaitForAds();
    Click("WinWaveComplete/Panel/btnReplay");
    WaitForScene("WaveLevel");  // through the loading screen
    GameController* next = GameController::Instance.Get();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->currentLevel, 1);
}

// The last level, the horde: more than two hundred zombies at once in its last wave, spare
// rounds and rounds that pass through the columns, and a run that downs them all wins it.
TEST_F(WaveLevelsTest, TheHordeLevelComesInRisingWavesOfZombiesAndCanBeWon) {
    GameController* controller = PlayHorde();
    ASSERT_NE(controller, nullptr);
    const Levels* horde = controller->level();
    ASSERT_NE(horde, nullptr);
    int32_t kills = 0, last = 0;
    for (const Wave& wave : horde->waves) {
        EXPECT_GT(wave.size(), last) << wave.name << " is no bigger than the one before";
        last = wave.size();
        kills += wave.size();
    }
    EXPECT_GE(last, 200);
    std::vector<WeaponBehavior*> guns;
    controller->player->GetComponentsInChildren(guns, true);
    for (const WeaponBehavior* gun : guns)
        if (gun->magazineSize > 0) {
            EXPECT_GT(gun->ammo, kills) << gun->weaponName;
            EXPECT_EQ(gun->penetration, horde->playerPenetration) << gun->weaponName;
        }
    // The most zombies alive at once, each a hunter (no armed role).
    int most = 0;
    Fight([&] {
        int alive = 0;
        for (const AI* ai : FindObjectsOfType<AI>()) {
            EXPECT_TRUE(ai->huntPlayer) << ai->gameObject()->name;
            const auto* body = ai->gameObject()->GetComponent<CharacterDamage>();
            alive += body && body->hitPoints > 0 ? 1 : 0;
        }
        most = std::max(most, alive);
        return Up("WinWaveComplete/Panel/btnReplay");
    });
    EXPECT_TRUE(Up("WinWaveComplete/Panel/btnReplay")) << "no victory window";
    EXPECT_GE(most, last);
}

// Played with real shots, the horde is won by a sharp player firing down the columns, and
// an idle player is overrun. A whole horde frame by frame is too slow under the sanitizers.
#ifndef SNIPER_SANITIZED
TEST_F(WaveLevelsTest, ASharpPlayerShootingDownTheColumnsClearsTheHorde) {
    Marksman::Tally tally;
    EXPECT_TRUE(HordeWonAt(1, tally)) << tally.shots << " shots, " << tally.hits << " hits";
}
#endif

TEST_F(WaveLevelsTest, AnIdlePlayerIsOverrunByTheHorde) {
    Marksman::Tally tally;
    EXPECT_FALSE(HordeWonAt(0, tally));
    EXPECT_TRUE(Up(kDefeat));
    EXPECT_EQ(GameObject::Find("WinDefeat/Subtitle")->GetComponent<Text>()->text,
              "The zombies reached your post.");
    EXPECT_EQ(tally.shots, 0);
}

// A player who picks another open level plays that one, not the highest open one.
TEST_F(WaveLevelsTest, ALowerOpenLevelPickedInTheListIsTheOnePlayed) {
    Preferences::Store().SetInt("Level1", 1);
    Preferences::Store().SetInt("Level2", 1);
    OpenLevelList();
    EXPECT_EQ(GameObject::Find("WinLevelList/txtLevelNo")->GetComponent<Text>()->text, "Level 3");
    Click("WinLevelList/Levels/Level1");
    GameController* controller = PlayHighlighted();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->currentLevel, 1);
}

// The defeat window offers a rewarded video; watched to its end it pays 500 coins, once.
TEST_F(WaveLevelsTest, TheDefeatWindowsVideoPaysItsReward) {
    OpenLevelList();
    Coarse(6);  // the ad networks have a video ready by now
    GameController* controller = PlayHighlighted();
    ASSERT_NE(controller, nullptr);
    PlayerCharacter* body = controller->player->GetComponent<PlayerCharacter>();
    ASSERT_NE(body, nullptr);
    Coarse(2);
    body->ApplyDamage(100000);
    for (float t = 0; t < 15 && !Up("WinWaveFail/Panel/btnVideo"); t += 0.25f) Coarse(0.25f);
    ASSERT_TRUE(Up("WinWaveFail/Panel/btnVideo")) << "no defeat window";
    WaitForAds();
    const int32_t before = GlobalValue::TotalCash();
    Click("WinWaveFail/Panel/btnVideo");
    WaitForAds();
    Coarse(1);
    EXPECT_EQ(GlobalValue::TotalCash(), before + 500);
}

// Escape pauses a wave level as the HUD's pause button does, and resumes it.
TEST_F(WaveLevelsTest, TheBackKeyPausesAndResumesAWaveLevel) {
    OpenLevelList();
    ASSERT_NE(PlayHighlighted(), nullptr);
    Coarse(2);
    Press("Back");
    Coarse(0.2f);
    EXPECT_TRUE(Up("WinPause/Panel/btnResume"));
    Press("Back");
    Coarse(0.2f);
    EXPECT_FALSE(Up("WinPause/Panel/btnResume"));
}

}  // namespace
