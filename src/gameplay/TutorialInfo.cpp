/*
 * Polls one named control each frame until it is first used, then queues a delayed call that
 * passes the step to the TutorialManager singleton, which moves on to the next hint.
 */
#include "gameplay/TutorialInfo.h"

#include "gameplay/TutorialManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"

SNIPER_COMPONENT(TutorialInfo)

void TutorialInfo::Fields(FieldVisitor& v) {
    v.Field("tutorialButtons", tutorialButtons);
    v.Field("AxixString", AxixString);
    v.Field("isDone", isDone);
}

const HandlerTable& TutorialInfo::Handlers() {
    static const HandlerTable table{
        {"UpdateClick", &TutorialInfo::UpdateClick},
    };
    return table;
}

void TutorialInfo::OnUpdate() {
    if (isDone) return;
    if (Input::GetAxis(AxixString) == 0 && !Input::GetButton(AxixString) && !Input::GetButtonDown(AxixString))
        return;
    // Set before the delayed call is queued, so later frames return early and cannot queue a
    // second report.
    isDone = true;
    Invoke("UpdateClick", kReportDelay, [this] { UpdateClick(); });
}

void TutorialInfo::UpdateClick() {
    Log::Info("Update Click");
    TutorialManager::Instance()->UpdateControlsUI(tutorialButtons);
}
