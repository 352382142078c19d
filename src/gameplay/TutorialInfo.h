#pragma once
#include <string>
#include <string_view>

#include "gameplay/TutorialButtons.h"
#include "platform/engine/Component.h"

// Sits on a tutorial step's hint. While the hint is shown it watches one control of the
// touch-input layer; the first time the control is used, the step is reported done to
// the TutorialManager 3 s later (game time), once.
//
// The control is the axis named AxixString, or the button of that name: weapon change
// and reload are buttons ("GunChange", "Reload"), which never move an axis.
class TutorialInfo : public Component {
public:
    static constexpr float kReportDelay = 3;  // seconds of game time

    TutorialButtons tutorialButtons = TutorialButtons::LookTrack;
    std::string AxixString = "Mouse X";
    bool isDone = false;

    void Fields(FieldVisitor& v) override;
    void OnUpdate() override;
    static const HandlerTable& Handlers();

    // Reports this hint's step as done.
    void UpdateClick();
};
