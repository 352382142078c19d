#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/EventHandlerMaps.h"
#include "gameplay/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "support/LogCapture.h"
#include "support/MissionBoot.h"

namespace {

// Every shipped mission is lost by a player who presses START and then does nothing: the
// first wave's hunters climb to the roof (and its riflemen fire) within three minutes.
// No warning is logged on the way. Frames of 50 ms keep the 25 missions cheap (about 3 s,
// 8 s under the sanitizers).
class IdleDefeatTest : public MissionBoot {
protected:
    static constexpr float kCoarseFrame = 1.0f / 20;  // enough for 0.3 s decisions
    static constexpr float kLimit = 180;

    GameObject* Live(const std::string& root) {
        GameObject* found = nullptr;
        app.engine().ForEachObject(
            [&](GameObject& go) {
                if (go.name == root && !go.transform().parent() && !go.IsDestroying()) found = &go;
                return found == nullptr;
            },
            true);
        return found;
    }
    void Coarse(float seconds) {
        for (int n = static_cast<int>(seconds / kCoarseFrame + 0.5f); n > 0; --n) {
            app.engine().Step(kCoarseFrame);
            Input::EndFrame();
        }
    }
    // Loads the mission, presses START on its briefing once it is up; returns the
    // seconds of game time from START to the player's death, or a value over kLimit.
    float IdleUntilDefeat(Missions& mission, MissionGroups& group, Maps& region) {
        EventHandlerMaps* navigator = FindObjectOfType<EventHandlerMaps>();
        navigator->SetActiveMap(&region);
        navigator->SetActiveMissionGroup(&group);
        navigator->SetActiveMission(&mission);
        GameManager::isComplete = false;
        GameManager::isStartLerpCam = false;
        app.engine().LoadScene("GamePlay");
        Coarse(0.2f);
        // The mission starts on its own or under the briefing, after the intro flight.
        GameObject* player = GameManager::Instance()->player.Get();
        for (float waited = 0; waited < 15 && !player->activeInHierarchy(); waited += 0.25f) {
            GameObject* briefing = Live("WinInstructions");
            Transform* start = briefing ? briefing->transform().Find("Panel/btnStart") : nullptr;
            if (start && start->gameObject()->activeInHierarchy()) start->gameObject()->GetComponent<Button>()->Click();
            Coarse(0.25f);
        }
        const PlayerCharacter* body = GameManager::Instance()->player->GetComponent<PlayerCharacter>();
        const float started = Time::time();
        while (!body->dead() && Time::time() - started <= kLimit) Coarse(1);
        return Time::time() - started;
    }
};

TEST_F(IdleDefeatTest, EveryShippedMissionIsLostWithinThreeMinutesByAnIdlePlayer) {
    EventHandlerMaps* navigator = FindObjectOfType<EventHandlerMaps>();
    ASSERT_NE(navigator, nullptr);
    int missions = 0;
    for (Maps& region : navigator->mapsData->maps)
        for (MissionGroups& group : region.missionGroups)
            for (Missions& mission : group.missions) {
                SCOPED_TRACE(group.name + " " + std::to_string(mission.Id + 1) + ": " + mission.name);
                LogCapture log;
                const float seconds = IdleUntilDefeat(mission, group, region);
                EXPECT_LE(seconds, kLimit) << "not lost";
                std::printf("idle defeat: %s after %.0f s\n", mission.missionHeader.c_str(), seconds);
                for (const std::string& warning : log.warnings)
                    if (warning.find("has no clip") == std::string::npos) ADD_FAILURE() << warning;
                ++missions;
            }
    EXPECT_EQ(missions, 25);
}

}  // namespace
