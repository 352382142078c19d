#pragma once
#include <string>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The defeat result window: Restart plays the mission again, Home returns to the menu.
// One game second after opening the scene behind slows to 0.05; leaving restores 1. Its
// message tells what brought the player down.
class MissionFail : public Component {
public:
    Ref<Button> btnHome;
    Ref<Button> btnSkipLevel;  // authored; nothing is bound to it
    Ref<Button> btnRestart;
    Ref<Text> txtMessage;  // optional

    void Fields(FieldVisitor& v) override;
    static const HandlerTable& Handlers();
    void OnCreate() override;
    void OnStart() override;

    void OnHomeClick();
    void OnRestartClick();
    void OnRateUsClick();
    // Offers the game's store page through the share sheet.
    void OnShareClick();
    void Dispose();
};
