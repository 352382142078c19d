#pragma once
#include "platform/engine/Component.h"

// The look of one shot on a spawned effect (a tracer, a muzzle flash): it moves straight
// ahead along its forward axis and hides itself after a moment; whoever spawned it
// destroys it later. It runs on real time, so a tracer is gone before the bullet camera's
// frozen scene could show it hanging in the air.
class ShotEffect : public Component {
public:
    float speed = 0;           // metres per second along its forward axis
    float visibleTime = 0.1f;  // seconds shown

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    float shownFor_ = 0;
};
