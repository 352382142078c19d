#pragma once
#include "platform/engine/GameObject.h"

// On a button of the settings and pause windows: a click opens the desktop options
// window (mouse, keys, volumes, the window).
class OptionsButton : public Component {
public:
    void OnCreate() override;
};
