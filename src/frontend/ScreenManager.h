#pragma once
#include "core/Singleton.h"
#include "frontend/Screens.h"

// Which front-end window is current. Each window writes `screens` itself when it opens
// (the main menu, the stores, the mission selection, the adventure window); the top
// panel's back button reads it. It has no operations of its own and keeps its last
// value across windows that do not set it. The campaign navigator sits on the same
// object, which is kept across scene loads.
class ScreenManager : public Singleton<ScreenManager> {
public:
    Screens screens = Screens::Splash;
};
