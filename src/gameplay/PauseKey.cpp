#include "gameplay/PauseKey.h"

#include "gameplay/GameManager.h"
#include "gameplay/PauseManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/input/Input.h"

SNIPER_COMPONENT(PauseKey)

// The windows are looked up on the key press only, never per frame.
void PauseKey::OnUpdate() {
    if (!Input::GetButtonDown(button)) return;
    if (PauseManager* open = FindObjectOfType<PauseManager>()) {
        open->OnResumeClick();
        return;
    }
    GameManager* game = GameManager::Instance();
    if (Shown(game->winMain) && !Shown(game->winVictory) && !Shown(game->winDefeat)) game->BtnPause();
}

// An outcome panel stays up under its follow-up windows, so it marks the mission as over.
bool PauseKey::Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
