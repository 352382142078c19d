#pragma once
#include <functional>
#include <vector>

#include "core/Singleton.h"
#include "frontend/Screens.h"

// Which front-end window is current, and what back does on it. Each window writes
// `screens` itself when it opens (the main menu, the stores, the mission selection, the
// adventure window) and registers its own back step for its value when created; the top
// panel's back button runs the step of the current value. `screens` keeps its last value
// across windows that do not set it. The campaign navigator sits on the same object,
// which is kept across scene loads.
//
// The registry is what keeps the front end below the windows it navigates: the top panel
// never names a window type, each window hands in what its back step does.
class ScreenManager : public Singleton<ScreenManager> {
public:
    using BackStep = std::function<void()>;

    Screens screens = Screens::Splash;

    ScreenManager() = default;
    // A copy starts with no back steps: they belong to the original's windows.
    ScreenManager(const ScreenManager& other) : Singleton<ScreenManager>(other), screens(other.screens) {}

    // `window`'s back step on `screen`. Of the windows registered for a screen, back acts
    // on the newest one still open: a closing or closed window's step is skipped.
    void SetBackStep(Screens screen, Component* window, BackStep step);
    // Runs the back step of the current screen (nothing when no open window has one).
    void Back();

private:
    struct Entry {
        Screens screen;
        Ref<Component> window;
        BackStep step;
    };

    static bool Open(const Entry& e);

    std::vector<Entry> backSteps_;
};
