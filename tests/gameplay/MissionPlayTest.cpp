#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ai/AI.h"
#include "campaign/EventHandlerMaps.h"
#include "core/CoinManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PauseKey.h"
#include "host/headless/App.h"
#include "platform/anim/Animation.h"
#include "platform/anim/SkinnedMeshRenderer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/ShotInfo.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shooting/ScopeHandler.h"
#include "support/LogCapture.h"
#include "support/MissionBoot.h"

namespace {

class MissionPlayTest : public MissionBoot {
protected:
    // The briefing of the first mission sits over the intro flight; its start button
    // releases the waves.
    void StartMission() {
        Advance(8);
        ASSERT_TRUE(Shown("WinInstructions/Panel/btnStart"));
        ASSERT_TRUE(Click("WinInstructions/Panel/btnStart"));
        Advance(0.1f);
    }

    std::vector<CharacterDamage*> LiveEnemies() {
        std::vector<CharacterDamage*> out;
        for (AI* ai : FindObjectsOfType<AI>())
            if (auto* body = ai->gameObject()->GetComponent<CharacterDamage>(); body && body->hitPoints > 0)
                out.push_back(body);
        return out;
    }

    // Each enemy of the released wave takes a head shot from the player's rifle.
    void KillWave(GameObject* player) {
        for (CharacterDamage* enemy : LiveEnemies()) {
            DamageInfo shot;
            shot.attacker = player;
            shot.headShot = true;
            enemy->ApplyDamage(240, shot);
            Step();
        }
    }
};

TEST_F(MissionPlayTest, TheFirstMissionPlaysThroughItsWavesToAPaidAndSavedVictory) {
    const EventHandlerMaps* navigator = FindObjectOfType<EventHandlerMaps>();
    ASSERT_NE(navigator, nullptr);
    ASSERT_NE(navigator->ActiveMission(), nullptr);
    const Missions& mission = *navigator->ActiveMission();
    EXPECT_EQ(mission.Id, 0);
    EXPECT_EQ(navigator->ActiveMissionGroup()->Id, 0);
    EXPECT_EQ(Label("WinInstructions/Panel/txtObjective"), mission.missionObjective);
    EXPECT_FALSE(Shown("WinObjective"));
    StartMission();
    ASSERT_FALSE(HasFailure());
    // The kill label counts toward the first wave before it comes, never "0/0".
    const int32_t firstWave = LevelManager::Instance()->level()->waves.front().size();
    EXPECT_EQ(Label("WinObjective/Kills/txtTargetEnemy"), "0/" + std::to_string(firstWave));

    GameManager* game = GameManager::Instance();
    GameObject* player = game->player.Get();
    ASSERT_TRUE(player && player->activeInHierarchy());
    EXPECT_GT(player->transform().position().y, 10) << "on the rooftop";
    EXPECT_FALSE(Shown("WinInstructions"));
    EXPECT_TRUE(Shown("WinObjective/btnPause"));

    const LevelManager* director = LevelManager::Instance();
    ASSERT_NE(director->level(), nullptr);
    const std::vector<Wave>& waves = director->level()->waves;
    ASSERT_FALSE(waves.empty());
    Advance(1.6f);
    for (size_t w = 0; w < waves.size(); ++w) {
        SCOPED_TRACE("wave " + std::to_string(w + 1));
        const std::string size = std::to_string(waves[w].size());
        EXPECT_EQ(Label("WinObjective/Kills/txtTargetEnemy"), "0/" + size);
        EXPECT_EQ(Label("WinObjective/txtWave"), "Wave " + std::to_string(w + 1));
        for (size_t m = 0; m < 5; ++m)
            EXPECT_EQ(Shown("WinObjective/Waves/Marker" + std::to_string(m)), m < waves.size()) << m;
        std::vector<CharacterDamage*> enemies = LiveEnemies();
        ASSERT_EQ(enemies.size(), waves[w].size());
        if (w == 0) {
            // Released in front of the player: the view from the roof edge frames them.
            const Camera* view = At("Player/Lean/Camera Rig/Main Camera")->GetComponent<Camera>();
            const Vec2 screen = Camera::ScreenSize();
            for (CharacterDamage* e : enemies) {
                const Vec3 p = view->WorldToScreenPoint(e->transform().position() + Vec3(0, 1, 0));
                EXPECT_GT(p.z, 0) << e->gameObject()->name;
                EXPECT_TRUE(p.x > 0 && p.x < screen.x && p.y > 0 && p.y < screen.y)
                    << e->gameObject()->name << " at (" << p.x << ", " << p.y << ")";
            }
            std::vector<Vec3> before;
            for (CharacterDamage* e : enemies) before.push_back(e->transform().position());
            Advance(3);
            float moved = 0;
            for (size_t i = 0; i < enemies.size(); ++i)
                moved = std::max(moved, Math::Distance(before[i], enemies[i]->transform().position()));
            EXPECT_GT(moved, 0.5f) << "the enemies come at the player";
        }
        KillWave(player);
        EXPECT_EQ(LevelManager::waveCount, static_cast<int>(w + 1));
        EXPECT_TRUE(Shown("WinObjective/Waves/Marker" + std::to_string(w) + "/Glow"));
        if (w + 1 < waves.size()) Advance(3.6f);
    }
    EXPECT_EQ(Label("WinObjective/Kills/txtTargetEnemy"),
              std::to_string(waves.back().size()) + "/" + std::to_string(waves.back().size()));

    Advance(2.6f);
    ASSERT_TRUE(Shown("WinVictory"));
    Advance(3.5f);  // the panel moves on by itself
    ASSERT_TRUE(Shown("WinLevelComplete/Panel/btnNext"));
    EXPECT_EQ(Label("WinLevelComplete/Panel/MissionRow/txtMissionScore"), std::to_string(mission.rewardCash));
    EXPECT_EQ(Preferences::Store().GetInt("TotalCash"), startCoins + mission.rewardCash + 100);
    EXPECT_TRUE(mission.Completed);
    const std::string saved = Preferences::Store().GetString("SaveMapData");
    EXPECT_NE(saved.find("\"Completed\":\"true\""), std::string::npos) << saved;

    // Next plays the group's second mission in the same scene.
    ASSERT_TRUE(Click("WinLevelComplete/Panel/btnNext"));
    Advance(0.5f);
    EXPECT_EQ(app.engine().ActiveSceneName(), "GamePlay");
    EXPECT_EQ(navigator->ActiveMission()->Id, 1);
    EXPECT_EQ(GameManager::Instance()->levelIndex, 1);
    EXPECT_FALSE(Shown("WinLevelComplete"));
    EXPECT_TRUE(Shown("WinObjective"));
}

// The first wave's walkers come up the post's ramp to the roof: on the ramp they climb by
// the model's climb clip, and on the flat ground before it they walk (or run).
TEST_F(MissionPlayTest, WalkersClimbThePostsRampAndWalkOnTheFlat) {
    StartMission();
    ASSERT_FALSE(HasFailure());
    const float roof = GameManager::Instance()->player->transform().position().y;
    bool climbedOnRamp = false, walkedOnFlat = false;
    float ground = roof;  // the lowest a walker stood
    for (float t = 0; t < 120 && !climbedOnRamp; t += kFrame) {
        Step();
        for (CharacterDamage* enemy : LiveEnemies()) {
            Animation* anim = enemy->gameObject()->GetComponentInChildren<Animation>();
            const AnimationState* climb = anim ? anim->State("climb") : nullptr;
            ASSERT_NE(climb, nullptr) << enemy->gameObject()->name;
            const float y = enemy->transform().position().y;
            const bool moving = enemy->gameObject()->GetComponent<NavMeshAgent>()->velocity() != Vec3(0);
            ground = std::min(ground, y);
            if (y > 1.5f && y < roof - 2.5f && moving) {
                EXPECT_TRUE(anim->IsPlaying("climb")) << enemy->gameObject()->name << " at " << y << " m";
                climbedOnRamp = climbedOnRamp || anim->IsPlaying("climb");
            }
            if (y < ground + 0.05f && moving && (anim->IsPlaying("walk") || anim->IsPlaying("run"))) {
                EXPECT_FALSE(anim->IsPlaying("climb") && climb->weight > 0.5f) << enemy->gameObject()->name;
                walkedOnFlat = true;
            }
        }
    }
    EXPECT_TRUE(climbedOnRamp) << "no walker went up the ramp";
    EXPECT_TRUE(walkedOnFlat);
}

// Clearing a wave hides its spawn points; the bodies fall and stay where they fell until
// their own removal time, so the bullet camera's last shot lands on its target.
TEST_F(MissionPlayTest, TheBodiesOfAClearedWaveStayWhereTheyFellUntilTheyAreRemoved) {
    StartMission();
    ASSERT_FALSE(HasFailure());
    Advance(1.6f);
    std::vector<CharacterDamage*> enemies = LiveEnemies();
    ASSERT_FALSE(enemies.empty());
    std::vector<Ref<GameObject>> bodies;
    for (CharacterDamage* e : enemies) bodies.emplace_back(e->gameObject());
    const float removeDelay = enemies.front()->bodyRemoveDelay;
    ASSERT_GT(removeDelay, 1);
    std::vector<Vec3> fell;
    for (CharacterDamage* e : enemies) fell.push_back(e->transform().position());
    KillWave(GameManager::Instance()->player.Get());
    EXPECT_EQ(LevelManager::waveCount, 1);
    const float died = Time::time();
    Advance(removeDelay - 1);
    for (size_t i = 0; i < bodies.size(); ++i) {
        ASSERT_TRUE(bodies[i]) << i;
        EXPECT_TRUE(bodies[i]->activeInHierarchy()) << bodies[i]->name;
        const Transform& t = bodies[i]->transform();
        EXPECT_LT(Math::Distance(t.position(), fell[i]), 0.5f) << bodies[i]->name;
        EXPECT_GT(Math::Angle(t.up(), Vec3(0, 1, 0)), 80) << bodies[i]->name << " lies on the ground";
        const Vec3 fromPlayer = t.position() - GameManager::Instance()->player->transform().position();
        EXPECT_GT(Math::Dot(Vec3(t.up().x, 0, t.up().z), Vec3(fromPlayer.x, 0, fromPlayer.z)), 0)
            << bodies[i]->name << " falls away from the shot";
    }
    // In game time: the result window slows the scene down behind it.
    for (int frames = 0; Time::time() < died + removeDelay + 0.1f && frames < 20000; ++frames) Step();
    for (const Ref<GameObject>& body : bodies)
        EXPECT_FALSE(body && body->activeInHierarchy()) << "removed after its delay";
}

// Behind the pause window and the outcome panels nothing the player presses shoots or
// turns the view; closing the pause gives the controls back.
TEST_F(MissionPlayTest, NoShotAndNoAimWhileThePauseWindowOrAnOutcomeIsUp) {
    StartMission();
    ASSERT_FALSE(HasFailure());
    GameObject* player = GameManager::Instance()->player.Get();
    int shots = 0;
    player->GetComponent<PlayerCharacter>()->shotFired.Add([&](const ShotInfo&) { ++shots; });
    const Transform& view = At("Player/Lean/Camera Rig/Main Camera")->transform();
    Advance(1.5f);  // the rifle is raised
    // Pulls the trigger and looks to the side for a moment; says whether the view turned.
    auto fireAndLook = [&] {
        const Quat before = view.rotation();
        Input::SetButton("Fire", true);
        for (int f = 0; f < 20; ++f) {
            Input::SetAxis("Mouse X", 2);
            Step();
            Input::SetButton("Fire", false);
        }
        Input::SetAxis("Mouse X", 0);
        Advance(1.5f);  // the rifle is ready again
        return Math::Angle(before, view.rotation()) > 1;
    };

    ASSERT_TRUE(Click("WinObjective/btnPause"));
    Step();
    ASSERT_TRUE(Shown("WinPause"));
    EXPECT_FALSE(fireAndLook());
    EXPECT_EQ(shots, 0);
    ASSERT_TRUE(Click("WinPause/Panel/btnResume"));
    Advance(0.1f);
    EXPECT_TRUE(fireAndLook()) << "the controls come back with the game";
    EXPECT_EQ(shots, 1);

    GameManager::Instance()->ShowVictory();  // as the wave director does after the last wave
    ASSERT_TRUE(Shown("WinVictory"));
    EXPECT_FALSE(fireAndLook());
    EXPECT_EQ(shots, 1);
}

// The character picked (and bought) in the character selection arms the mission's player:
// the chosen character i's rifle (slot i + 1) is the one held, and each owned character a
// owns slot a too (the knife for the first). The cases run in turn, so purchases add up.
TEST_F(MissionPlayTest, TheChosenCharacterArmsThePlayerInTheMission) {
    struct Case {
        int character;  // shown with the right button from the saved choice, bought if need be
        const char* held;
        std::vector<std::string> owned;
    };
    // The chosen character's slot carries the store's equipped weapon (a fresh install's CARBINE).
    const std::vector<Case> cases = {
        {0, "CARBINE", {"Knife", "CARBINE"}},
        {1, "CARBINE", {"Knife", "Sniper Rifle", "CARBINE"}},
        {2, "CARBINE", {"Knife", "Sniper Rifle", "Marksman Rifle", "CARBINE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        FindObjectOfType<CoinManager>()->SetCoin(5000);  // enough for any but the last
        app.engine().LoadScene("Menu");
        Advance(0.2f);
        ASSERT_TRUE(Click("WinMainMenu/btnPlay"));
        Advance(0.1f);
        ASSERT_TRUE(Click("WinWeaponStore/btnNext"));
        Advance(0.1f);
        // The window opens on the saved choice.
        for (int i = Preferences::Store().GetInt("SelectedWeapon"); i != c.character; i = (i + 1) % 4)
            ASSERT_TRUE(Click("WinCharacterSelection/Panel/btnRight"));
        if (Shown("WinCharacterSelection/Panel/btnBuy")) {
            ASSERT_TRUE(Click("WinCharacterSelection/Panel/btnBuy"));
        }
        ASSERT_TRUE(Click("WinCharacterSelection/Panel/btnSelect"));
        Advance(0.1f);
        EXPECT_EQ(Preferences::Store().GetInt("SelectedWeapon"), c.character);
        ASSERT_TRUE(Click("WinMapSelection/winMissions/btnPlay"));
        Advance(3);
        ASSERT_EQ(app.engine().ActiveSceneName(), "GamePlay");
        StartMission();
        ASSERT_FALSE(HasFailure());

        const PlayerWeapons* weapons =
            GameManager::Instance()->player->GetComponent<PlayerCharacter>()->Weapons();
        ASSERT_NE(weapons, nullptr);
        ASSERT_NE(weapons->CurrentWeaponBehavior(), nullptr);
        EXPECT_EQ(weapons->CurrentWeaponBehavior()->weaponName, c.held);
        std::vector<std::string> owned;
        for (size_t slot = 0; slot < weapons->weaponOrder.size(); ++slot)
            if (const WeaponBehavior* w = weapons->WeaponAt(static_cast<int>(slot)); w && w->haveWeapon) {
                owned.push_back(w->weaponName);
                // Another character's rifle is a modelled one, as the store's are.
                if (slot == 0 || w == weapons->CurrentWeaponBehavior()) continue;  // the knife; the store's
                const Transform* body = w->transform().Find("Model/Body");
                const auto* drawn = body ? body->gameObject()->GetComponent<SkinnedMeshRenderer>() : nullptr;
                EXPECT_TRUE(drawn && drawn->model) << w->weaponName << " has no rifle model";
            }
        EXPECT_EQ(owned, c.owned);
    }
}

// Every shipped mission starts (briefing, start, the first wave released and under way)
// without a warning: the enemies' clip set-up, the player's weapons, the scene's wiring.
TEST_F(MissionPlayTest, EveryShippedMissionStartsWithoutAWarning) {
    EventHandlerMaps* navigator = FindObjectOfType<EventHandlerMaps>();
    ASSERT_TRUE(navigator && navigator->mapsData);
    int missions = 0;
    for (Maps& map : navigator->mapsData->maps)
        for (MissionGroups& group : map.missionGroups)
            for (Missions& mission : group.missions) {
                SCOPED_TRACE(map.name + " / " + group.name + " / " + mission.name);
                navigator->SetActiveMap(&map);
                navigator->SetActiveMissionGroup(&group);
                navigator->SetActiveMission(&mission);
                LogCapture log;
                app.engine().LoadScene("GamePlay");
                Advance(8);
                if (Shown("WinInstructions/Panel/btnStart")) {
                    ASSERT_TRUE(Click("WinInstructions/Panel/btnStart"));
                }
                Advance(3);
                EXPECT_FALSE(LiveEnemies().empty()) << "the first wave is out";
                EXPECT_EQ(log.warnings, std::vector<std::string>{});
                ++missions;
            }
    EXPECT_GE(missions, 25);
}

// The scene runs on slowly behind the pause window: a victory that comes due meanwhile
// closes the window rather than showing under it.
TEST_F(MissionPlayTest, AVictoryThatComesWhilePausedReplacesThePauseWindow) {
    StartMission();
    ASSERT_FALSE(HasFailure());
    Advance(1.6f);
    const size_t waves = LevelManager::Instance()->level()->waves.size();
    for (size_t w = 0; w < waves; ++w) {
        KillWave(GameManager::Instance()->player.Get());
        if (w + 1 < waves) Advance(3.6f);
    }
    ASSERT_TRUE(Click("WinObjective/btnPause"));
    Step();
    ASSERT_TRUE(Shown("WinPause"));
    for (int frames = 0; !Shown("WinVictory") && frames < 60 * 200; ++frames) Step();
    ASSERT_TRUE(Shown("WinVictory"));
    Step();
    EXPECT_FALSE(Shown("WinPause"));
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(MissionPlayTest, EscapePausesTheMissionAndResumesIt) {
    Press(PauseKey::kButton);
    EXPECT_FALSE(Shown("WinPause")) << "not under the briefing";
    StartMission();
    ASSERT_FALSE(HasFailure());
    Press(PauseKey::kButton);
    ASSERT_TRUE(Shown("WinPause/Panel/btnHome"));
    Press(PauseKey::kButton);
    EXPECT_FALSE(Shown("WinPause"));
    EXPECT_EQ(Time::timeScale(), 1);

    // The HUD's button opens the same window; its home button returns to the menu.
    ASSERT_TRUE(Click("WinObjective/btnPause"));
    Step();
    ASSERT_TRUE(Click("WinPause/Panel/btnHome"));
    Advance(0.2f);
    EXPECT_EQ(app.engine().ActiveSceneName(), "Menu");
}

// The defeat tells what brought the player down: here the first mission's walkers.
TEST_F(MissionPlayTest, ThePlayersDeathShowsTheDefeatAndItsWindow) {
    StartMission();
    ASSERT_FALSE(HasFailure());
    auto* body = GameManager::Instance()->player->GetComponent<PlayerCharacter>();
    ASSERT_NE(body, nullptr);
    Advance(2);  // the wave is out
    const std::vector<CharacterDamage*> enemies = LiveEnemies();
    ASSERT_FALSE(enemies.empty());
    body->ApplyDamage(1000, enemies.front()->gameObject());
    Step();
    ASSERT_TRUE(Shown("WinDefeat"));
    EXPECT_EQ(At("WinDefeat/Subtitle")->GetComponent<Text>()->text, "The zombies reached your post.");
    Press(PauseKey::kButton);
    EXPECT_FALSE(Shown("WinPause")) << "no pause once the mission is lost";
    Advance(3.5f + 3.2f);  // the panel moves on, then the window follows 3 s later
    ASSERT_TRUE(Shown("WinLevelFail/Panel/btnRestart"));
    EXPECT_EQ(At("WinLevelFail/Panel/Message")->GetComponent<Text>()->text,
              "The zombies reached your post.\nTake a breath and try again.");
    ASSERT_TRUE(Click("WinLevelFail/Panel/btnRestart"));
    Advance(0.5f);
    EXPECT_EQ(app.engine().ActiveSceneName(), "GamePlay");
    EXPECT_FALSE(Shown("WinLevelFail"));
}

}  // namespace
