#pragma once
#include <memory>

#include "platform/engine/Component.h"

struct AudioClip;

// The report of a gun, bound to its fire event and played with each round. The player's
// own rifle is heard flat, at the shooter's ear; a character's gun is heard from where it
// stands, fading with distance, so a shot from afar tells where it came from. Both follow
// the sound switch.
class ShotSound : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool positional = false;  // heard from this object's place rather than flat
    float heardWithin = 12;   // metres at full volume, when positional

    void Fields(FieldVisitor& v) override;
    static const HandlerTable& Handlers();

    void Play();
};
