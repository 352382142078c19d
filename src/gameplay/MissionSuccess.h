#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class CoinManager;
class DiamondManager;
class EventHandlerMaps;
class SoundManager;
struct Missions;

// The victory result window. In its first frame, before the player can press anything,
// it pays the mission's reward plus the head-shot bonus into the coin counter, marks the
// mission completed and saves campaign progress. A replay of a completed mission pays
// the same total again.
// One game second after opening the scene behind slows to 0.05. Next plays the group's
// following mission (the menu after the last one), Home returns to the menu.
class MissionSuccess : public Component {
public:
    Ref<Button> btnHome, btnRate, btnNext;
    Ref<Text> txtHeadshotScore, txtMissionScore, txtTotalScore;
    Ref<CoinManager> CoinMngr;
    Ref<DiamondManager> DiamondMngr;  // not changed here
    Ref<EventHandlerMaps> levelMngr;
    Ref<SoundManager> soundManager;
    int32_t headShot = 100;  // coins added to every victory

    void Fields(FieldVisitor& v) override;
    static const HandlerTable& Handlers();
    void OnCreate() override;
    void OnStart() override;

    void OnNextClick();
    void OnHomeClick();
    void OnRateUsClick();
    void Dispose();

private:
    Routine Payout();
    Missions* ActiveMission() const;
    // The mission after the active one in its group, or null.
    Missions* NextMission() const;
};
