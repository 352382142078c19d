#pragma once
#include "frontend/LoadingScreen.h"

// The loading screen between the mission selection and the mission (default target
// "GamePlay"). When created it closes an open top panel. As an in-game screen (isSplash
// false) it takes the sound manager of the loaded scenes and alternates its picture; it
// shows no ads. A splash-type one plays music only if the author linked a sound manager.
class Loading : public LoadingScreen {
public:
    // Which picture the next loading screen shows; shared for the whole run.
    static inline bool val = false;

    Loading() : LoadingScreen("GamePlay") {}
    void OnCreate() override;
};
