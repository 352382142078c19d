#include "gameplay/PlayerController.h"

#include "gameplay/GameController.h"
#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(PlayerController)

bool PlayerController::CallHandler(std::string_view handler, const std::string&) {
    if (handler != "MissionFailed") return false;
    MissionFailed();
    return true;
}

void PlayerController::MissionFailed() {
    GameController* controller = GameController::Instance.Get();
    if (!controller) return;
    controller->SetIsComplete(true);
    controller->ShowDefeat();
}
