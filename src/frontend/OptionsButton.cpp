/*
 * Turns a click on the Button beside this component into a call to Services::OpenOptions.
 */
#include "frontend/OptionsButton.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"

SNIPER_COMPONENT(OptionsButton)

void OptionsButton::OnCreate() {
    // An object without a Button gets no listener.
    if (auto* button = gameObject()->GetComponent<Button>())
        button->AddListener(this, [] { Services::OpenOptions(); });
}
