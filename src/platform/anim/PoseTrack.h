#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Fields.h"
#include "platform/math/MathTypes.h"

// One part's swing over a clip: Euler angles (degrees, on top of the part's own rotation)
// at evenly spaced keys over the clip, blended linearly between keys. A looping clip runs
// from its last key back to its first; one played once ends on its last key.
struct PoseTrack {
    std::string part;  // path below the Animation's object ("Hip L")
    std::vector<Vec3> rotations;

    void Fields(FieldVisitor& v) {
        v.Field("part", part);
        v.Field("rotations", rotations);
    }

    // The swing at `fraction` (0..1) of the clip.
    Vec3 Sample(float fraction, bool loop) const {
        const size_t n = rotations.size();
        if (n == 0) return Vec3(0);
        if (n == 1) return rotations[0];
        const float spans = static_cast<float>(loop ? n : n - 1);
        float at = std::clamp(fraction, 0.0f, 1.0f) * spans;
        const size_t key = std::min(static_cast<size_t>(at), static_cast<size_t>(spans) - 1);
        at -= static_cast<float>(key);
        return rotations[key] + (rotations[(key + 1) % n] - rotations[key]) * at;
    }
};
