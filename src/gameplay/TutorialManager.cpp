#include "gameplay/TutorialManager.h"

#include "core/GlobalValue.h"
#include "gameplay/GameManager.h"
#include "platform/dialogue/DialogueUI.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "shooting/ShootBullet.h"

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

void TutorialManager::OnStart() {
    game_ = FindObjectOfType<GameManager>();
    ControlsHandler(true);
    HoldMission(true);
}

void TutorialManager::OnUpdate() { ShowOverPlay(); }

void TutorialManager::OnDisable() { HoldMission(false); }

bool TutorialManager::briefing() const { return winTutorial && winTutorial->activeInHierarchy(); }

void TutorialManager::HoldMission(bool hold) {
    PlayerCharacter* player =
        game_ && game_->player ? game_->player->GetComponentInChildren<PlayerCharacter>(true) : nullptr;
    if (hold) {
        Time::SetTimeScale(0);
        controls_.Off(player);
    } else if (controls_.off()) {
        Time::SetTimeScale(1);
        controls_.On(player);
    }
}

void TutorialManager::ShowOverPlay() {
    Canvas* canvas = gameObject()->GetComponent<Canvas>();
    if (!canvas) return;
    const ShootBullet* bullet = ShootBullet::ins.Get();
    const bool covered = (bullet && bullet->showing()) || (game_ && game_->windowOpen());
    if (canvas->enabled() == covered) canvas->SetEnabled(!covered);
}

void TutorialManager::ControlsHandler(bool val) {
    if (winTutorial) winTutorial->SetActive(val);
    if (winControls) winControls->SetActive(!val);
}

void TutorialManager::InitTutorial() {
    if (DialogueUI* dialogue = gameObject()->GetComponent<DialogueUI>()) dialogue->SetEnabled(false);
    ControlsHandler(false);
    HoldMission(false);
    for (const Tutorial& step : tutorials) {
        if (step.clicked) {
            if (step.obj) step.obj->SetActive(true);
            continue;
        }
        if (step.obj) step.obj->SetActive(false);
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
    const auto count = static_cast<int32_t>(tutorials.size());
    if (currIndex >= 0 && currIndex < count)
        if (const Ref<GameObject>& done = tutorials[static_cast<size_t>(currIndex)].obj)
            done->SetActive(false);
    currIndex += 1;
    if (currIndex == count) GlobalValue::SetTutorialDone(1);
    if (currIndex < 0 || currIndex >= count) return;
    if (const Ref<GameObject>& hint = tutorials[static_cast<size_t>(currIndex)].obj) hint->SetActive(true);
}
