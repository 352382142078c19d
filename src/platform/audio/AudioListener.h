#pragma once
#include "platform/engine/Component.h"

// Marks the camera the player hears from. With several enabled, the most recently
// enabled one listens.
class AudioListener : public Component {
public:
    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;

    // The current engine's listening one, or null when none is enabled.
    static AudioListener* Current();

private:
    void Forget();

    bool listening_ = false;  // in the engine's list
};
