#pragma once
#include "platform/engine/Component.h"

// A cross-promotion button: opens the store page given as the binding's argument.
class OtherGameAD : public Component {
public:
    bool CallHandler(std::string_view handler, const std::string& argument) override;
    void OtherGameADOnClick(const std::string& url);
};
