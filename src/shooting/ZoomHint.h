#pragma once
#include "platform/engine/Component.h"

// The scope's "WHEEL TO ZOOM" caption: it teaches the wheel until the player has zoomed
// with it once, then stays away for the rest of the run, every mission included.
class ZoomHint : public Component {
public:
    static constexpr const char* kAxis = "Mouse Scroll Wheel";

    void OnEnable() override;
    void OnUpdate() override;
    // Whether the wheel has been used in this run (tests start again from false).
    static bool& learned();
};
