#pragma once
#include "platform/engine/Component.h"

// A cross-promotion button that reports its click to the ad manager before opening the
// store page given as the binding's argument.
class OtherGameAdScript : public Component {
public:
    static const HandlerTable& Handlers();
    void OtherGameAd(const std::string& gameUrl);
};
