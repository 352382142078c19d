/*
 * Passes a player's failure on to the wave level's controller, flagging the level as complete
 * before the defeat display is raised.
 */
#include "gameplay/PlayerController.h"

#include "gameplay/GameController.h"
#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(PlayerController)

const HandlerTable& PlayerController::Handlers() {
    static const HandlerTable table{
        {"MissionFailed", &PlayerController::MissionFailed},
    };
    return table;
}

void PlayerController::MissionFailed() {
    GameController* controller = GameController::Instance.Get();
    // Without a controller in the scene the event is ignored.
    if (!controller) return;
    controller->SetIsComplete(true);
    controller->ShowDefeat();
}
