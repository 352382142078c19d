/*
 * Shows the defeat window over the stopped mission and offers the ways out of it. OnStart fills in
 * the message, shows the ads, schedules the slow-down and starts the defeat music. Home and
 * Restart both request a scene and then close the window through Dispose, while rating and sharing
 * leave it open.
 */
#include "gameplay/MissionFail.h"

#include "audio/SoundManager.h"
#include "frontend/MenuController.h"
#include "gameplay/GameManager.h"
#include "gameplay/MissionWindow.h"
#include "platform/engine/CommonHandlers.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/services/StoreLinks.h"

SNIPER_COMPONENT(MissionFail)

void MissionFail::Fields(FieldVisitor& v) {
    v.Field("btnHome", btnHome);
    v.Field("btnSkipLevel", btnSkipLevel);
    v.Field("btnRestart", btnRestart);
    v.Field("txtMessage", txtMessage);
}

const HandlerTable& MissionFail::Handlers() {
    static const HandlerTable table({CommonHandlers::Dispose<MissionFail>()},
                                    {
                                        {"OnHomeClick", &MissionFail::OnHomeClick},
                                        {"OnRestartClick", &MissionFail::OnRestartClick},
                                        {"OnRateUsClick", &MissionFail::OnRateUsClick},
                                        {"OnShareClick", &MissionFail::OnShareClick},
                                    });
    return table;
}

void MissionFail::OnCreate() {
    if (btnHome) btnHome->AddListener(this, [this] { OnHomeClick(); });
    if (btnRestart) btnRestart->AddListener(this, [this] { OnRestartClick(); });
}

void MissionFail::OnStart() {
    // Without a mission controller in the scene, or without a message label, the authored text
    // stays as it is.
    if (const GameManager* game = FindObjectOfType<GameManager>(); game && txtMessage)
        txtMessage->text = game->defeatCause().Line() + "\nTake a breath and try again.";
    MissionWindow::ShowOpeningAds();
    StartRoutine("SlowDownScene", MissionWindow::SlowDownScene());
    SoundManager* sounds = SoundManager::Instance();
    sounds->StartMusic(sounds->defaultSounds.levelFailMusic, false);
}

void MissionFail::OnHomeClick() {
    // The load happens only at the end of the frame, so Dispose still runs and restores the time
    // scale before the new scene comes up.
    MissionWindow::LeaveFor("Menu");
    Dispose();
}

void MissionFail::OnRestartClick() {
    // Restarting means loading the scene that is already active, by its own name.
    MissionWindow::LeaveFor(Engine::Get().ActiveSceneName());
    Dispose();
}

void MissionFail::OnRateUsClick() { Services::OpenURL(StoreLinks::RatePage()); }

void MissionFail::OnShareClick() { Services::Share(MenuController::kShareTitle, StoreLinks::SharePage()); }

void MissionFail::Dispose() { MissionWindow::Close(*this); }
