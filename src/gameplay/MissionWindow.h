#pragma once
#include <string>

#include "platform/engine/Routine.h"

class Component;

// What the in-mission windows (result windows, pause window, popups) share: the ads they
// show when they open, the slow-down of the scene behind them, and how they close.
class MissionWindow {
public:
    // Time scale of the scene behind an open result window or popup.
    static constexpr float kOpenTimeScale = 0.05f;
    // Game seconds the scene keeps its pace after a window opens.
    static constexpr float kSlowDownDelay = 1;

    // Top banner to the top-left corner, the rectangle ad, an interstitial.
    static void ShowOpeningAds();
    // Waits slowDownDelay game seconds, then sets openTimeScale.
    static Routine SlowDownScene();
    // Time scale back to 1, banners hidden, the window object destroyed (a scene load
    // requested just before still happens at the end of the frame).
    static void Close(Component& window);
    // The ad manager hides its banners, then `scene` is requested for the end of the frame.
    static void LeaveFor(const std::string& scene);
};
