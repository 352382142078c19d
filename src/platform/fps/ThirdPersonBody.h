#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"

class Animation;

// The player's full body, seen in third person: the model of whoever carries the current
// weapon (one per weapon slot; a slot without one keeps the body shown before) is shown
// only while the view is behind the player, and plays its clips from the walker's state.
// Optional, on the player object; the view camera shows and hides it.
class ThirdPersonBody : public Component {
public:
    Ref<Animation> bodyAnimation;         // the body model's clip player
    std::vector<Ref<GameObject>> models;  // by weapon slot, each holding that slot's weapon
    std::string idleClip = "idle", walkClip = "walk", runClip = "run", crouchClip = "crouch";
    float fadeTime = 0.2f;     // seconds
    float tpswitchTime = -10;  // game time the view last returned to first person

    void Fields(FieldVisitor& v) override;
    void OnUpdate() override;

    // Third person shows the body, first person (the view inside its head) hides it.
    void SetShown(bool shown);
    bool shown() const { return shown_; }

private:
    void ShowModel();
    void PlayClip();

    bool shown_ = false;
    int shownSlot_ = -1;
    const std::string* playing_ = nullptr;
};
