#pragma once
#include <string>

#include "platform/engine/Component.h"

// Draws the fade of the mission's wait overlay: while the Animator on this object plays
// the state `state`, the Image on it darkens to maxAlpha and clears again over the state's
// length (a dip to black and back); in any other state it is clear.
class FadeOverlay : public Component {
public:
    std::string state = "FadeScreen";
    float maxAlpha = 1;  // 0..1

    void Fields(FieldVisitor& v) override;
    // Refuses a state the Animator's controller on this object does not have (the fade
    // would never show).
    void Check(const FieldProblem& problem) const override;
    void OnUpdate() override;
};
