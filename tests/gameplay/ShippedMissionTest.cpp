#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ai/AI.h"
#include "campaign/EventHandlerMaps.h"
#include "gameplay/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "support/LogCapture.h"
#include "support/MissionBoot.h"

namespace {

// Every shipped mission played from the real game's boot, one after another in the same
// run. Frames of 50 ms (enough for the AI's 0.3 s decisions) keep the 25 missions cheap:
// about 3 s for the idle test, 8 s under the sanitizers.
class ShippedMissionTest : public MissionBoot {
protected:
    static constexpr float kCoarseFrame = 1.0f / 20;
    static constexpr float kLimit = 180;  // seconds of game time

    void Coarse(float seconds) {
        for (int n = static_cast<int>(seconds / kCoarseFrame + 0.5f); n > 0; --n) {
            app.engine().Step(kCoarseFrame);
            Input::EndFrame();
        }
    }

    // Each mission of the campaign in order, loaded and started (START on its briefing
    // once it is up, after the intro flight); `play` gets it with the time of its start.
    void ForEachMission(const std::function<void(const Missions&, float started)>& play) {
        EventHandlerMaps* navigator = FindObjectOfType<EventHandlerMaps>();
        ASSERT_NE(navigator, nullptr);
        int missions = 0;
        for (Maps& region : navigator->mapsData->maps)
            for (MissionGroups& group : region.missionGroups)
                for (Missions& mission : group.missions) {
                    SCOPED_TRACE(mission.missionHeader);
                    navigator->SetActiveMap(&region);
                    navigator->SetActiveMissionGroup(&group);
                    navigator->SetActiveMission(&mission);
                    GameManager::isComplete = false;
                    GameManager::isStartLerpCam = false;
                    Time::SetTimeScale(1);
                    app.engine().LoadScene("GamePlay");
                    Coarse(0.2f);
                    GameObject* player = GameManager::Instance()->player.Get();
                    for (float waited = 0; waited < 15 && !player->activeInHierarchy(); waited += 0.25f) {
                        if (Shown("WinInstructions/Panel/btnStart")) Click("WinInstructions/Panel/btnStart");
                        Coarse(0.25f);
                    }
                    ASSERT_TRUE(player->activeInHierarchy()) << "the mission did not start";
                    play(mission, Time::time());
                    ++missions;
                }
        EXPECT_EQ(missions, 25);
    }

    PlayerCharacter* Body() { return GameManager::Instance()->player->GetComponent<PlayerCharacter>(); }
};

// An idle player loses every mission within three minutes: the first wave's hunters climb
// to the roof (and its riflemen fire). No warning is logged on the way.
TEST_F(ShippedMissionTest, EveryMissionIsLostWithinThreeMinutesByAnIdlePlayer) {
    ForEachMission([&](const Missions& mission, float started) {
        LogCapture log;
        const PlayerCharacter* body = Body();
        while (!body->dead() && Time::time() - started <= kLimit) Coarse(1);
        const float seconds = Time::time() - started;
        EXPECT_LE(seconds, kLimit) << "not lost";
        std::printf("idle defeat: %s after %.0f s\n", mission.missionHeader.c_str(), seconds);
        for (const std::string& warning : log.warnings) ADD_FAILURE() << warning;
    });
}

// Every enemy a mission releases counts toward its waves, the spawners' reinforcements
// too: a player who downs each one as it appears wins every mission.
TEST_F(ShippedMissionTest, EveryMissionIsWonWhenEachEnemyFallsAsItAppears) {
    ForEachMission([&](const Missions& mission, float started) {
        PlayerCharacter* body = Body();
        while (!Shown("WinVictory") && Time::time() - started <= kLimit) {
            body->hitPoints = body->maximumHitPoints;  // this test is about the count, not the danger
            for (AI* ai : FindObjectsOfType<AI>())
                if (auto* enemy = ai->gameObject()->GetComponent<CharacterDamage>();
                    enemy && enemy->hitPoints > 0) {
                    DamageInfo shot;
                    shot.attacker = body->gameObject();
                    shot.headShot = true;
                    enemy->ApplyDamage(10000, shot);
                }
            Coarse(0.5f);
        }
        EXPECT_TRUE(Shown("WinVictory")) << mission.missionHeader << ": no victory";
    });
}

}  // namespace
