#pragma once
#include "platform/engine/Component.h"

// A cross-promotion button: opens the store page given as the binding's argument.
class OtherGameAD : public Component {
public:
    static const HandlerTable& Handlers();
    void OtherGameADOnClick(const std::string& url);
};
