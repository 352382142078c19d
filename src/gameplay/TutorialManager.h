#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "gameplay/Tutorial.h"
#include "shooting/PlayerControlSwitch.h"

class Text;
class GameManager;

// The controls tutorial: while the introductory dialogue (the DialogueUI on this object)
// runs, the tutorial window is up, the touch controls are hidden and the mission holds
// still (time stopped, the player's controls off); when it ends it calls InitTutorial,
// the game runs again and the steps' hints follow one another, one at a time, as their
// TutorialInfo reports each control used. The hints stay off the screen while the bullet
// camera flies or a window covers the mission.
class TutorialManager : public Singleton<TutorialManager> {
public:
    std::vector<Tutorial> tutorials;
    Ref<Text> txtMsg;  // not written
    Ref<GameObject> winControls;
    Ref<GameObject> winTutorial;
    int32_t currIndex = 0;  // the last step shown

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    static const HandlerTable& Handlers();

    // true: the tutorial window up and the controls hidden; false: the other way round.
    void ControlsHandler(bool val);
    // Starts the steps: the dialogue is switched off, the game and the controls come back
    // and the first hint (and every step authored clicked) is shown.
    void InitTutorial();
    // A step's control was used: the next hint follows.
    void UpdateControlsUI(TutorialButtons value);
    // Shows the next step's hint in place of the one before. Going past the last step
    // hides the last hint and saves TutorialDone = 1 (the tutorial is not offered again);
    // beyond that nothing happens.
    void ControlUI();
    // The introductory dialogue is up (the mission holds still under it).
    bool briefing() const;

private:
    void HoldMission(bool hold);
    // The hints are drawn only while nothing else holds the screen.
    void ShowOverPlay();

    Ref<GameManager> game_;  // the mission's, found once
    PlayerControlSwitch controls_;
};
