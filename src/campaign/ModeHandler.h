#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/Modes.h"
#include "platform/engine/GameObject.h"

// The mode buttons: remember the chosen game mode ("CurrentModeIndexString") and play
// interface click sounds by spawning short sound objects here (only while sound
// effects are on). Handlers are bound in the template:
//   ModeButtonClick(<mode id>), FreeCash, ButtonClickSound, ButtonClickSimpleSound,
//   SelectClickSound, SwapClickSound.
class ModeHandler : public Component {
public:
    static inline Ref<ModeHandler> ins;  // the most recently created one

    std::vector<Modes> modes;
    Ref<GameObject> SoundClick, ButtonClick, SelectClick, swapClick;  // sound templates

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    static const HandlerTable& Handlers();

    void ModeButtonClick(int32_t ID);
    // Makes sure the ad manager exists; nothing else.
    void FreeCash();
    void ButtonClickSound();
    void ButtonClickSimpleSound();
    void SelectClickSound();
    void SwapClickSound();

private:
    void SpawnSound(const Ref<GameObject>& sound);
};
