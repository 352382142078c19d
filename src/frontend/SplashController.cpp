/*
 * Prepares a loading screen as it is created: finds the sound manager, gives a non-splash screen
 * its ads and picture, then starts the music.
 */
#include "frontend/SplashController.h"

#include "ads/AdMobManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

SNIPER_COMPONENT(SplashController)

void SplashController::OnCreate() {
    soundManager = FindObjectOfType<SoundManager>();
    if (!isSplash) {
        AdMobManager* ads = AdMobManager::Instance();
        ads->ShowAdMobRectangle();
        ads->ShowInterstitial();
        ShowNextPicture(val);
    }
    PlayLoadingMusic();
}
