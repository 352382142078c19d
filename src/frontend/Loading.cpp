#include "frontend/Loading.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

SNIPER_COMPONENT(Loading)

void Loading::OnCreate() {
    if (!isSplash) {
        soundManager = FindObjectOfType<SoundManager>();
        ShowNextPicture(val);
    }
    PlayLoadingMusic();
}
