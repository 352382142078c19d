#pragma once
#include <vector>

#include "platform/engine/Component.h"

class MeshRenderer;

// The look of one shot on a spawned effect (a tracer, a muzzle flash, a puff where the round
// landed, the wound it left): it moves straight ahead along its forward axis, may swell and
// fade as it goes, and hides itself after a moment; whoever spawned it destroys it later.
// A mark with no visibleTime lasts (it goes with what it is fixed to). It runs on real time,
// so a tracer is gone before the bullet camera's frozen scene could show it hanging in the
// air: an effect of the moment ends when that camera starts its flight, and a mark made by
// the shot the camera replays shows only once the replayed bullet has landed.
class ShotEffect : public Component {
public:
    float speed = 0;           // metres per second along its forward axis
    float visibleTime = 0.1f;  // seconds shown; 0: a lasting mark
    float growTo = 1;          // its size at the end of visibleTime, times its size when shown
    bool fade = false;         // its parts turn fully transparent over visibleTime

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    static bool Replaying();
    void TakeParts();
    void Fade(float share);
    void ShowParts(bool shown);

    float shownFor_ = 0;
    bool started_ = false;
    bool madeInFlight_ = false;  // spawned by the shot the bullet camera replays
    Vec3 startScale_{1, 1, 1};
    std::vector<MeshRenderer*> parts_;  // its own children, fixed for its life
    std::vector<float> partAlpha_;
};
