#pragma once
#include "frontend/LoadingScreen.h"

// The start-up screen (default target "Menu"). When created it takes the sound manager
// of the loaded scenes; as an in-game loading screen (isSplash false) it also asks for
// the rectangle banner and an interstitial and alternates its picture; then it starts
// the loading music.
class SplashController : public LoadingScreen {
public:
    // Which picture the next loading-type screen shows; shared for the whole run.
    static inline bool val = false;

    SplashController() : LoadingScreen("Menu") {}
    void OnCreate() override;
};
