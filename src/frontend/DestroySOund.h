#pragma once
#include "platform/engine/Component.h"

// On a click-sound object: removes it 2 s (game time) after it is shown, so spawned
// copies clean up after themselves.
class DestroySOund : public Component {
public:
    static constexpr float kLifetime = 2;

    void OnEnable() override;
    static const HandlerTable& Handlers();
    void Des();
};
