#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "audio/ClickSounds.h"
#include "campaign/Modes.h"
#include "platform/engine/GameObject.h"

// The mode buttons: remember the chosen game mode ("CurrentModeIndexString"), mark its
// button as chosen, and play the interface click sounds (ClickSounds). Handlers are bound
// in the template:
//   ModeButtonClick(<mode id>), FreeCash and the click sounds.
class ModeHandler : public ClickSounds {
public:
    static inline Ref<ModeHandler> ins;  // the most recently created one

    std::vector<Modes> modes;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;
    static const HandlerTable& Handlers();

    void ModeButtonClick(int32_t ID);
    // Makes sure the ad manager exists; nothing else.
    void FreeCash();

private:
    // Shows the mark of mode `ID` and hides the others'.
    void MarkSelected(int32_t ID);
};
