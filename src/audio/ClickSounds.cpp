/*
 * Connects handler names to four small methods that each pass their own template to SpawnSound,
 * where the sound switch and a missing template are checked once for all of them.
 */
#include "audio/ClickSounds.h"

#include "core/GlobalValue.h"
#include "platform/engine/HandlerTable.h"

void ClickSounds::Fields(FieldVisitor& v) {
    v.Field("SoundClick", SoundClick);
    v.Field("ButtonClick", ButtonClick);
    v.Field("SelectClick", SelectClick);
    v.Field("swapClick", swapClick);
}

const HandlerTable& ClickSounds::Handlers() {
    static const HandlerTable part{
        {"ButtonClickSound", &ClickSounds::ButtonClickSound},
        {"ButtonClickSimpleSound", &ClickSounds::ButtonClickSimpleSound},
        {"SelectClickSound", &ClickSounds::SelectClickSound},
        {"SwapClickSound", &ClickSounds::SwapClickSound},
    };
    return part;
}

// The names cross here: this handler plays the SoundClick template, while ButtonClick belongs to
// the simple variant below.
void ClickSounds::ButtonClickSound() { SpawnSound(SoundClick); }
void ClickSounds::ButtonClickSimpleSound() { SpawnSound(ButtonClick); }
void ClickSounds::SelectClickSound() { SpawnSound(SelectClick); }
void ClickSounds::SwapClickSound() { SpawnSound(swapClick); }

void ClickSounds::SpawnSound(const Ref<GameObject>& sound) {
    // The switch is read on each click, so a changed setting applies from the next one.
    if (GlobalValue::SoundHandler() == 0 || !sound) return;
    GameObject::Spawn(*sound, transform().position(), Quat());
}
