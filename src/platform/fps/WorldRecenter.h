#pragma once
#include "platform/engine/Component.h"

// Keeps far-travelling players near the origin, where float positions are precise: once
// the player is more than `recenterDistance` metres from the origin (horizontally),
// every root object of the player's scene is shifted back by the player's offset.
// Navigation meshes are not shifted, so use it only in levels without agents; 0 (the
// default) switches it off.
class WorldRecenter : public Component {
public:
    float recenterDistance = 0;    // metres; 0: never
    float lastRecenterTime = -10;  // game time of the last shift

    void Fields(FieldVisitor& v) override { v.Field("recenterDistance", recenterDistance); }
    void OnUpdate() override;
    // Shifts the player's scene so that the player stands at the origin (horizontally).
    void Recenter();
};
