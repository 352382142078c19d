#pragma once
#include "platform/engine/Component.h"

// Turns the object about its own vertical axis by `speed` degrees every frame (per
// frame, not per second, so it keeps turning while the game is paused).
class Rotate : public Component {
public:
    float speed = 0.5f;

    void Fields(FieldVisitor& v) override { v.Field("speed", speed); }
    void OnUpdate() override;
};
