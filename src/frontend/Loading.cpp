#include "frontend/Loading.h"

#include "frontend/TopPanelController.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

SNIPER_COMPONENT(Loading)

void Loading::OnCreate() {
    // The loading window takes the place of the whole front end, the bar above it too.
    if (TopPanelController* topPanel = FindObjectOfType<TopPanelController>()) topPanel->Dispose();
    if (!isSplash) {
        soundManager = FindObjectOfType<SoundManager>();
        ShowNextPicture(val);
    }
    PlayLoadingMusic();
}
