#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

// A "watch a video for coins" button's handler: marks a coin reward of the button's
// amount as pending and starts a rewarded video. A button binds WatchADClick with the
// amount as its argument.
class WatchAd : public Component {
public:
    static const HandlerTable& Handlers();
    void WatchADClick(int32_t reward);
};
