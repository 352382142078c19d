#pragma once
#include <string>

#include "platform/engine/Component.h"

class Animation;

// The player's full body, seen in third person: plays its clips from the walker's
// state. Optional, on the player object.
class ThirdPersonBody : public Component {
public:
    Ref<Animation> bodyAnimation;  // the body model's clip player
    std::string idleClip = "idle", walkClip = "walk", runClip = "run", crouchClip = "crouch";
    float fadeTime = 0.2f;     // seconds
    float tpswitchTime = -10;  // game time the view last returned to first person

    void Fields(FieldVisitor& v) override;
    void OnUpdate() override;

private:
    const std::string* playing_ = nullptr;
};
