#include "frontend/ScreenManager.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(ScreenManager)

void ScreenManager::SetBackStep(Screens screen, Component* window, BackStep step) {
    // Steps of destroyed windows go when a new one comes, so the list holds open windows.
    std::erase_if(backSteps_, [](const Entry& e) { return !e.window; });
    backSteps_.push_back(Entry{screen, Ref<Component>(window), std::move(step)});
}

void ScreenManager::Back() {
    const auto newest = std::find_if(backSteps_.rbegin(), backSteps_.rend(),
                                     [this](const Entry& e) { return e.screen == screens && Open(e); });
    if (newest == backSteps_.rend()) return;
    // A step opens windows, which register theirs: run a copy, not an entry of the list.
    const BackStep step = newest->step;
    step();
}

bool ScreenManager::Open(const Entry& e) { return e.window && !e.window->gameObject()->IsDestroying(); }
