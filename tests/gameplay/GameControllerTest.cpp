/*
 * Builds a small three-level scene in a bare engine and checks a GameController's waves, outcomes,
 * rating prompt and level-list progress against simulated time. Build wires the controller and
 * activates it, Advance steps fixed frames, and Kill deals damage whose death event calls back
 * into the controller. Delays are checked from both sides: nothing just before the expected
 * moment, the result just after. Preferences and GameController::isComplete live outside the
 * fixture, so tests set the values they depend on before Build.
 */
#include <gtest/gtest.h>

#include "core/GlobalValue.h"
#include "gameplay/GameController.h"
#include "gameplay/PlayerController.h"
#include "platform/engine/Engine.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/prefs/Preferences.h"
#include "platform/services/Settings.h"
#include "platform/ui/Text.h"
#include "support/LogCapture.h"

namespace {

constexpr float kFrame = 1.0f / 20;

// A stand-alone wave scene: three levels of two waves (sizes 2 and 1), every character a
// one-hit target whose death event the scene binds to the controller.
class GameControllerTest : public ::testing::Test {
protected:
    // The completion flag is static and would carry over from an earlier test. The two window
    // templates have empty builders because the tests only count spawned copies by name.
    void SetUp() override {
        GameController::isComplete = false;
        engine.RegisterTemplate("WinMissionComplete", [](GameObject&) {});
        engine.RegisterTemplate("WinMissionFail", [](GameObject&) {});
    }

    // Level 1 (only) gives `playerAmmo` spare rounds; the player carries a rifle with 12
    // and a knife.
    GameController* Build(int currentLevel, bool levelFromList = false, int32_t playerAmmo = 0) {
        // The controller's object stays inactive until its player, windows, texts and levels are
        // all in place, so that it starts on a finished scene. Assigning c this early matters too,
        // because Enemy binds death events to it.
        GameObject* go = GameObject::Create("GameController");
        go->SetActive(false);
        c = go->AddComponent<GameController>();
        c->currentLevel = currentLevel;
        c->levelFromList = levelFromList;
        c->player = Hidden("Player");
        // A magazine of 5 makes the rifle with 12 spare rounds; a magazine of 0 makes the knife
        // with none. The rifle is created first, and the spare-rounds test relies on that order.
        for (int32_t magazine : {5, 0}) {
            auto* gun = GameObject::Create("Weapon", &c->player->transform())->AddComponent<WeaponBehavior>();
            gun->magazineSize = gun->bulletsLeft = magazine;
            gun->ammo = magazine > 0 ? 12 : 0;
        }
        c->winVictory = Hidden("winVictory");
        c->winDefeat = Hidden("winDefeat");
        c->winRateUs = Hidden("winRateUs");
        c->winMissionComplete = engine.Template("WinMissionComplete");
        c->winMissionFail = engine.Template("WinMissionFail");
        c->txtWave = Hidden("txtWave")->AddComponent<Text>();
        c->txtTargetEnemy = GameObject::Create("txtTargetEnemy")->AddComponent<Text>();
        for (int i = 0; i < 5; ++i) c->stars.push_back(Hidden("Star " + std::to_string(i + 1)));
        // Unlike the stars and the submit button, the hand starts visible, so the rating test can
        // see a click hide it.
        c->hand = GameObject::Create("Hand");
        c->btnSubmit = Hidden("btnSubmit");
        for (int k = 0; k < 3; ++k) {
            Levels& level = c->levels.emplace_back();
            level.levelObj = GameObject::Create("Level " + std::to_string(k));
            level.levelStartPos = GameObject::Create("Start", &level.levelObj->transform());
            // The x coordinate is the level's index, so the player's position shows which start
            // was used: level 1 puts him at (1, 8, 0).
            level.levelStartPos->transform().SetLocalPosition({static_cast<float>(k), 8, 0});
            for (int size : {2, 1}) {
                Wave& wave = level.waves.emplace_back();
                // Only the single enemy of the second wave is authored visible; both enemies of
                // the first wave start hidden and have to be revealed by the controller.
                for (int i = 0; i < size; ++i) wave.enemies.push_back(Enemy(level, i == 0 && size == 1));
            }
        }
        c->levels[1].playerAmmo = playerAmmo;
        go->SetActive(true);
        // This first frame counts towards the wave delays: a test that then advances 1.35 s is
        // 1.40 s past activation.
        engine.Step(kFrame);
        return c;
    }

    // Hidden unless `authoredShown`: the designer may leave a coming wave in view.
    GameObject* Enemy(const Levels& level, bool authoredShown) {
        // The death handler is bound by the strings "GameController" and "OnEnemyDie", so renaming
        // either in the class means changing it here. One hit point makes each Kill fatal.
        GameObject* e = GameObject::Create("Enemy", &level.levelObj->transform());
        e->SetActive(authoredShown);
        auto* damage = e->AddComponent<CharacterDamage>();
        damage->hitPoints = 1;
        damage->bodyRemoveDelay = -1;
        damage->onDeath.push_back(ClickBinding{c->gameObject(), "GameController", "OnEnemyDie", ""});
        return e;
    }

    GameObject* Hidden(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        return go;
    }

    void Advance(float seconds) {
        // Adding a half rounds to the nearest frame, so a quotient just under a whole number loses
        // nothing: 1.35 s gives 27 frames, not 26.
        for (int n = static_cast<int>(seconds / kFrame + 0.5f); n > 0; --n) engine.Step(kFrame);
    }
    void Kill(int w, int i) {
        c->level()
            ->waves[static_cast<size_t>(w)]
            .enemies[static_cast<size_t>(i)]
            ->GetComponent<CharacterDamage>()
            ->ApplyDamage(5, DamageInfo{});
    }
    // Expects a freshly built level. Each wait slightly outlasts the delay before it: the first
    // wave's appearance, the second wave's, then the victory panel's.
    void WinLevel() {
        Advance(1.6f);
        Kill(0, 0);
        Kill(0, 1);
        Advance(3.6f);
        Kill(1, 0);
        Advance(2.6f);
    }
    bool Shown(int w, int i) const {
        // Reads the enemy's own flag, whatever the state of the level object above it.
        return c->level()->waves[static_cast<size_t>(w)].enemies[static_cast<size_t>(i)]->activeSelf();
    }
    int Count(const std::string& name) const {
        int n = 0;
        engine.ForEachObject(
            [&](GameObject& go) {
                n += go.name == name ? 1 : 0;
                return true;
            },
            true);
        return n;
    }

    Engine engine;
    // Not owned: the engine holds the object. After a loop destroys the controller, this pointer
    // must not be used until the next Build sets it again.
    GameController* c = nullptr;
    LogCapture quiet_;  // the ad manager talks a lot
};

TEST_F(GameControllerTest, PlaysItsOwnLevelInWaves) {
    Build(1);
    EXPECT_FALSE(c->levels[0].levelObj->activeSelf());
    EXPECT_TRUE(c->levels[1].levelObj->activeSelf());
    EXPECT_FALSE(c->levels[2].levelObj->activeSelf());
    EXPECT_TRUE(c->player->activeSelf());
    EXPECT_EQ(c->player->transform().position(), (Vec3{1, 8, 0}));
    EXPECT_TRUE(Shown(1, 0)) << "a coming wave keeps its authored state";

    // Together with the 0.2 s step below, this brackets the first wave's appearance between 1.40 s
    // and 1.60 s after activation. The target text already reads "0/2" while the wave is hidden.
    Advance(1.35f);
    EXPECT_FALSE(Shown(0, 0));
    EXPECT_EQ(c->txtTargetEnemy->text, "0/2");
    Advance(0.2f);
    EXPECT_TRUE(Shown(0, 0));
    EXPECT_TRUE(Shown(0, 1));
    EXPECT_EQ(c->txtWave->text, "Wave 1");

    Kill(0, 0);
    Kill(0, 1);
    // No frame runs between the kills and this check, so the deaths must be counted within
    // ApplyDamage itself.
    EXPECT_EQ(GameController::waveCount, 1);
    EXPECT_FALSE(Shown(0, 0));
    Advance(3.6f);
    EXPECT_EQ(c->txtWave->text, "Wave 2");
    Kill(1, 0);
    Advance(2.4f);
    EXPECT_FALSE(c->winVictory->activeSelf());
    Advance(0.2f);
    EXPECT_TRUE(c->winVictory->activeSelf());
    EXPECT_FALSE(GameController::isComplete) << "the panel took the pending outcome";
}

// The prompt on levels 1, 4, 7... until the player has rated; otherwise the window.
// A level with more enemies than the guns carry rounds for supplies them; the others,
// and knives, keep what they carry.
TEST_F(GameControllerTest, ALevelsSpareRoundsGoToEveryGunOfThePlayer) {
    struct Case {
        int level;
        int32_t playerAmmo, rifle;
    };
    // The level's rounds replace the rifle's 12 rather than add to them, which would give 612.
    // Zero leaves the 12 alone, and in the last case the 600 belongs to level 1 while level 0 is
    // played.
    for (const Case& t : {Case{1, 600, 600}, Case{1, 0, 12}, Case{0, 600, 12}}) {
        SCOPED_TRACE("level " + std::to_string(t.level) + ", playerAmmo " + std::to_string(t.playerAmmo));
        Build(t.level, false, t.playerAmmo);
        std::vector<WeaponBehavior*> weapons;
        c->player->GetComponentsInChildren(weapons, true);
        ASSERT_EQ(weapons.size(), 2u);
        EXPECT_EQ(weapons[0]->ammo, t.rifle);
        EXPECT_EQ(weapons[1]->ammo, 0) << "a knife carries no rounds";
        GameObject::Destroy(c->gameObject());
        // The controller is still read here after its own Destroy, which relies on it lasting
        // until the step below.
        GameObject::Destroy(c->player.Get());
        engine.Step(Time::kFixedStep);
    }
}

TEST_F(GameControllerTest, LevelUpShowsThePromptOrTheWindowASecondLater) {
    struct Case {
        int level, rated;
        bool prompt;
    };
    for (const Case& k : {Case{0, 0, false}, Case{1, 0, true}, Case{2, 0, false}, Case{1, 1, false}}) {
        SCOPED_TRACE("level " + std::to_string(k.level) + ", rated " + std::to_string(k.rated));
        GlobalValue::SetGameRated(k.rated);
        Build(k.level);
        // Windows spawned by earlier cases are not destroyed with their controller, so the check
        // compares against this starting count instead of zero.
        const int windows = Count("WinMissionComplete");
        c->ShowLevelUp();
        Advance(0.9f);
        EXPECT_FALSE(c->winRateUs->activeSelf());
        EXPECT_EQ(Count("WinMissionComplete"), windows);
        Advance(0.2f);
        EXPECT_EQ(c->winRateUs->activeSelf(), k.prompt);
        EXPECT_EQ(Count("WinMissionComplete"), windows + (k.prompt ? 0 : 1));
        GameObject::Destroy(c->gameObject());
        engine.Step(kFrame);
    }
}

TEST_F(GameControllerTest, OneFailureSpawnsOneDefeatWindowTwoSecondsLater) {
    Build(0);
    GameObject::Create("Player hook")->AddComponent<PlayerController>();
    PlayerController::Instance->MissionFailed();
    EXPECT_TRUE(c->winDefeat->activeSelf());
    EXPECT_TRUE(GameController::isComplete);
    // The repeated calls, at once and again after 1 s, must neither spawn more windows nor restart
    // the delay: the window is absent at 1.9 s, present at 2.1 s and still the only one at 5.1 s.
    c->MissionFailed();
    Advance(1);
    c->MissionFailed();
    Advance(0.9f);
    EXPECT_EQ(Count("WinMissionFail"), 0);
    Advance(0.2f);
    EXPECT_EQ(Count("WinMissionFail"), 1);
    Advance(3);
    EXPECT_EQ(Count("WinMissionFail"), 1);
}

TEST_F(GameControllerTest, RatingPromptOpensTheStorePageOnlyForGoodRatings) {
    Settings::Install(nlohmann::json::parse(
        R"({"packageId": "com.example.game", "links": {"rateLinkPrefix": "https://store.example/app?id="}})"));
    // Three and four lie on either side of the rating that opens the store page. Both count as
    // having rated, and both lead on to the completion window.
    for (int stars : {3, 4}) {
        SCOPED_TRACE(stars);
        GlobalValue::SetGameRated(0);
        Build(1);
        LogCapture log;
        // Five stars are clicked first so that the lower second click shows the difference:
        // starCount follows the latest click, while the fifth star stays lit.
        c->RateStarClick(5);
        c->RateStarClick(stars);
        EXPECT_EQ(c->starCount, stars);
        EXPECT_TRUE(c->stars[4]->activeSelf()) << "stars shown by an earlier click stay";
        EXPECT_FALSE(c->hand->activeSelf());
        EXPECT_TRUE(c->btnSubmit->activeSelf());
        const int windows = Count("WinMissionComplete");
        c->SubmitRating();
        EXPECT_EQ(GlobalValue::GameRated(), 1);
        EXPECT_EQ(log.Contains("Open link: https://store.example/app?id=com.example.game"), stars >= 4);
        EXPECT_EQ(Count("WinMissionComplete"), windows + 1);
        GameObject::Destroy(c->gameObject());
        engine.Step(kFrame);
    }
}

// A scene played from the level list plays the level saved as highlighted, whatever it
// authored; a saved index the list cannot have written plays the first level, with a warning.
TEST_F(GameControllerTest, FromTheListTheHighlightedLevelIsPlayed) {
    // The scene authors level 1 and no case expects it, so a pass cannot come from the saved value
    // being ignored. With three levels the valid indices are 0 to 2, which puts 7 and -1 outside.
    struct Case {
        int saved;
        int played;
        bool warned;
    } cases[] = {{2, 2, false}, {0, 0, false}, {7, 0, true}, {-1, 0, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE("CurrentLevel " + std::to_string(k.saved));
        GlobalValue::SetCurrentLevel(k.saved);
        // The capture has to exist before Build, since the warning is logged while the controller
        // starts.
        LogCapture log;
        Build(1, true);
        EXPECT_EQ(c->currentLevel, k.played);
        EXPECT_TRUE(c->levels[static_cast<size_t>(k.played)].levelObj->activeSelf());
        EXPECT_EQ(log.Contains("the saved CurrentLevel " + std::to_string(k.saved) + " names no level"),
                  k.warned);
        GameObject::Destroy(c->gameObject());
        engine.Step(kFrame);
    }
}

// A win from the list opens the next level ("Level<n+1>") and highlights it; the last
// level opens nothing, and a scene not played from the list touches neither key.
TEST_F(GameControllerTest, AWinFromTheListOpensAndHighlightsTheNextLevel) {
    struct Case {
        int level;
        bool fromList;
        int opened;  // "Level<level+1>" afterwards
        int highlighted;
    } cases[] = {{0, true, 1, 1}, {2, true, 0, 2}, {0, false, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE("level " + std::to_string(k.level) + (k.fromList ? " from the list" : " authored"));
        // The store must be replaced before the highlighted level is saved, or that value would be
        // wiped too. It also removes the level key opened by the first case, which the third case
        // expects to read as 0.
        Preferences::Store() = PreferenceStore();  // each case starts from a fresh install
        GlobalValue::SetCurrentLevel(k.level);
        Build(k.level, k.fromList);
        WinLevel();
        ASSERT_TRUE(c->winVictory->activeSelf());
        EXPECT_EQ(Preferences::Store().GetInt(GlobalValue::LevelKey(k.level + 1)), k.opened);
        EXPECT_EQ(GlobalValue::CurrentLevel(), k.highlighted);
        GameObject::Destroy(c->gameObject());
        engine.Step(kFrame);
    }
}

TEST_F(GameControllerTest, ALevelThatIsNotThereIsReported) {
    LogCapture log;
    Build(3);
    EXPECT_TRUE(log.Contains("currentLevel 3 names no level (there are 3)"))
        << testing::PrintToString(log.warnings);
    for (const Levels& level : c->levels) EXPECT_FALSE(level.levelObj->activeSelf());
    // A death reported with no level in play must not lead to a victory; 3 s is longer than the
    // panel's usual delay of about 2.5 s.
    c->OnEnemyDie();
    Advance(3);
    EXPECT_FALSE(c->winVictory->activeSelf());
}

}  // namespace
