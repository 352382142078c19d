/*
 * Swaps the tutorial window for the touch controls, then reveals the steps' hints by moving
 * currIndex through tutorials. OnStart puts the window up, InitTutorial takes it down and shows
 * the first hint, and each UpdateControlsUI call goes through ControlUI to the next one. Advancing
 * hides no earlier hint.
 */
#include "gameplay/TutorialManager.h"

#include "core/GlobalValue.h"
#include "platform/dialogue/DialogueUI.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

SNIPER_COMPONENT(TutorialManager)

void TutorialManager::Fields(FieldVisitor& v) {
    Singleton<TutorialManager>::Fields(v);
    v.Field("tutorials", tutorials);
    v.Field("txtMsg", txtMsg);
    v.Field("winControls", winControls);
    v.Field("winTutorial", winTutorial);
    v.Field("currIndex", currIndex);
}

const HandlerTable& TutorialManager::Handlers() {
    static const HandlerTable table{
        {"InitTutorial", &TutorialManager::InitTutorial},
        {"ControlUI", &TutorialManager::ControlUI},
    };
    return table;
}

void TutorialManager::ControlsHandler(bool val) {
    if (winTutorial) winTutorial->SetActive(val);
    if (winControls) winControls->SetActive(!val);
}

void TutorialManager::InitTutorial() {
    if (DialogueUI* dialogue = gameObject()->GetComponent<DialogueUI>()) dialogue->SetEnabled(false);
    ControlsHandler(false);
    for (const Tutorial& step : tutorials) {
        if (step.clicked) {
            if (step.obj) step.obj->SetActive(true);
            continue;
        }
        if (step.obj) step.obj->SetActive(false);
        // Repeated after each hidden step, so the first hint ends up shown although the loop has
        // just hidden it. An empty list never gets here, so front() is valid.
        if (tutorials.front().obj) tutorials.front().obj->SetActive(true);
    }
}

void TutorialManager::UpdateControlsUI(TutorialButtons value) {
    // The value does not pick the hint: each listed control advances by one, so the order of
    // tutorials decides what comes next.
    switch (value) {
        case TutorialButtons::LookTrack:
        case TutorialButtons::FireBtn:
        case TutorialButtons::Reload:
        case TutorialButtons::GunChange:
            ControlUI();
            break;
    }
}

// Going past the last step the first time finishes the tutorial for good.
void TutorialManager::ControlUI() {
    currIndex += 1;
    // Starting from 0 with 4 steps, 1 to 3 show hints, 4 saves the flag and 5 does nothing.
    if (currIndex == static_cast<int32_t>(tutorials.size())) GlobalValue::SetTutorialDone(1);
    if (currIndex < 0 || currIndex >= static_cast<int32_t>(tutorials.size())) return;
    if (const Ref<GameObject>& hint = tutorials[static_cast<size_t>(currIndex)].obj) hint->SetActive(true);
}
