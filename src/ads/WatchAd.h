#pragma once
#include <cstdint>

#include "platform/engine/Component.h"

// A "watch a video for coins" button's handler: marks a coin reward of the button's
// amount as pending and starts a rewarded video.
class WatchAd : public Component {
public:
    void WatchADClick(int32_t reward);
};
