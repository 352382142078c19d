#pragma once
#include "platform/engine/GameObject.h"

// The keyboard's way to the pause window: "Back" (Escape on a desktop) while a mission or
// a stand-alone wave level is played opens it as the HUD's pause button does, and closes an open one as its
// resume button does. It does nothing under the briefing or once an outcome is up, where the pause button is
// not offered either.
class PauseKey : public Component {
public:
    static constexpr const char* kButton = "Back";

    void OnUpdate() override;

private:
    static bool Shown(const GameObject* object);
};
