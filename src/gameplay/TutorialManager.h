#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "gameplay/Tutorial.h"

class Text;

// The controls tutorial: while the introductory dialogue (the DialogueUI on this object)
// runs, the tutorial window is up and the touch controls are hidden; when it ends it
// calls InitTutorial, the controls come back and the steps' hints follow one another as
// their TutorialInfo reports each control used.
class TutorialManager : public Singleton<TutorialManager> {
public:
    std::vector<Tutorial> tutorials;
    Ref<Text> txtMsg;  // not written
    Ref<GameObject> winControls;
    Ref<GameObject> winTutorial;
    int32_t currIndex = 0;  // the last step shown

    void Fields(FieldVisitor& v) override;
    void OnStart() override { ControlsHandler(true); }
    static const HandlerTable& Handlers();

    // true: the tutorial window up and the controls hidden; false: the other way round.
    void ControlsHandler(bool val);
    // Starts the steps: the dialogue is switched off, the controls come back and the
    // first hint (and every step authored clicked) is shown.
    void InitTutorial();
    // A step's control was used: the next hint follows.
    void UpdateControlsUI(TutorialButtons value);
    // Shows the next step's hint. Going past the last step saves TutorialDone = 1 (the
    // tutorial is not offered again); beyond that nothing happens.
    void ControlUI();
};
