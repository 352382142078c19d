#pragma once
#include "platform/engine/Component.h"

class MouseLook;
class PlayerCharacter;

// The slow drift of the view while the scope is up, steadied while "HoldBreath" is held
// for as long as the breath lasts. A breath that runs out lets the drift back until the
// button is let go; it is drawn again while the button is up. On the player's camera rig
// beside MouseLook, which adds the drift to the view's angles.
class ScopeSway : public Component {
public:
    float amplitude = 0.3f;  // degrees of drift at full sway
    float steadied = 0.1f;   // fraction of the drift left while the breath is held
    float breathTime = 4;    // seconds a full breath steadies the aim
    float recoverTime = 3;   // seconds to draw a full breath again
    float settleSpeed = 4;   // sway fraction per second towards held or free

    void Fields(FieldVisitor& v) override;
    void OnUpdate() override;

    // Seconds of held breath left.
    float breath() const { return breath_; }
    bool holding() const { return holding_; }

private:
    void Breathe(bool zoomed, float dt);

    float breath_ = 4;
    float strength_ = 1;  // 1 = free drift, `steadied` = held
    float phase_ = 0;     // seconds of drift
    bool holding_ = false;
    bool spent_ = false;  // the breath ran out; let go to draw another
};
