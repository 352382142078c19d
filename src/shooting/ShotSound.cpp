/*
 * Plays one clip through the sound manager when the Play handler is called, either at the object's
 * position or without a place.
 */
#include "shooting/ShotSound.h"

#include "audio/SoundManager.h"
#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(ShotSound)

void ShotSound::Fields(FieldVisitor& v) {
    v.Field("clip", clip);
    v.Field("positional", positional);
    v.Field("heardWithin", heardWithin);
}

const HandlerTable& ShotSound::Handlers() {
    static const HandlerTable table{
        {"Play", &ShotSound::Play},
    };
    return table;
}

void ShotSound::Play() {
    SoundManager* sounds = SoundManager::Instance();
    // heardWithin has an effect only on this path.
    if (positional)
        sounds->PlayEffectAt(clip, transform().position(), heardWithin);
    else
        sounds->PlayDefaultSound(clip);
}
