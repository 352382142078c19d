#pragma once
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

// The hook through which a stand-alone wave scene reports the player's failure to its
// GameController; the scene binds MissionFailed to the player's death.
class PlayerController : public Component {
public:
    static inline Ref<PlayerController> Instance;  // set when created

    void OnCreate() override { Instance = this; }
    static const HandlerTable& Handlers();

    void MissionFailed();
};
