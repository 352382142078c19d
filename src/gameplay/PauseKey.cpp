#include "gameplay/PauseKey.h"

#include "gameplay/GameController.h"
#include "gameplay/GameManager.h"
#include "gameplay/PauseManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"

SNIPER_COMPONENT(PauseKey)

// The windows are looked up on the key press only, never per frame.
void PauseKey::OnUpdate() {
    if (!Input::GetButtonDown(kButton)) return;
    if (PauseManager* open = FindObjectOfType<PauseManager>()) {
        open->OnResumeClick();
        return;
    }
    if (GameManager* game = FindObjectOfType<GameManager>()) {
        if (Shown(game->winMain.Get()) && !Shown(game->winVictory.Get()) && !Shown(game->winDefeat.Get()))
            game->BtnPause();
        return;
    }
    // A stand-alone wave level: its controller, whose HUD is a canvas.
    GameController* level = GameController::Instance.Get();
    if (level && level->winMain && Shown(level->winMain->gameObject()) && !Shown(level->winVictory.Get()) &&
        !Shown(level->winDefeat.Get()))
        level->PauseClick();
}

// An outcome panel stays up under its follow-up windows, so it marks the mission as over.
bool PauseKey::Shown(const GameObject* object) { return object && object->activeInHierarchy(); }
