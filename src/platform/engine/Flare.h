#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EnabledRegistry.h"
#include "platform/math/MathTypes.h"

// A bright point of light (a scope's glint, a lamp seen far off): a sprite facing the
// camera, a hot core in a halo with a four-point star, added onto what is behind it and
// never dimmed by fog, drawn while enabled and active. It is `size` metres across, but
// never less than `minScreen` of the view's height, so it still reads far away without
// magnification; `towardEye` metres of it are drawn nearer the eye than the object, so
// the face or rifle it sits on does not cut it.
class Flare : public Component {
public:
    Color color{1, 0.97f, 0.85f};
    float size = 1;           // metres across, star included
    float minScreen = 0.03f;  // of the view's height
    float towardEye = 0.3f;   // metres

    void Fields(FieldVisitor& v) override;
    void Check(const FieldProblem& problem) const override;
    void OnEnable() override;
    void OnDisable() override;
    ~Flare() override;

    // Flares that are enabled and active; order is not stable.
    static const std::vector<Flare*>& AllEnabled();

private:
    EnabledRegistry<Flare>::Handle registration_;
};
