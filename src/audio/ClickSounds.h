#pragma once
#include "platform/engine/GameObject.h"

// A window component whose buttons play the interface click sounds: each handler spawns
// a copy of its sound template here (the copy removes itself) while sound effects are on,
// and does nothing without a template. A window type that offers them derives from this
// and names `Handlers()` among its table's parts.
class ClickSounds : public Component {
public:
    Ref<GameObject> SoundClick, ButtonClick, SelectClick, swapClick;  // sound templates

    void Fields(FieldVisitor& v) override;
    // ButtonClickSound, ButtonClickSimpleSound, SelectClickSound, SwapClickSound.
    static const HandlerTable& Handlers();

    void ButtonClickSound();
    void ButtonClickSimpleSound();
    void SelectClickSound();
    void SwapClickSound();

private:
    void SpawnSound(const Ref<GameObject>& sound);
};
