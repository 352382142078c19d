#pragma once
#include <string>
#include <vector>

#include "platform/anim/PoseTrack.h"
#include "platform/engine/Fields.h"

// How a clip behaves at its end: Loop starts again, Once stops playing, ClampForever
// holds its last key until another clip takes over (a body lying where it fell).
enum class WrapMode { Loop, Once, ClampForever };
SNIPER_ENUM_NAMES(WrapMode, "Loop", "Once", "ClampForever")

// One authored clip: a name and a length, and the poses it swings the model's parts
// through (none: the clip carries time only, for whoever reads it).
struct AnimationClip {
    std::string name;
    float length = 1;  // seconds at speed 1; a length <= 0 ends at once
    WrapMode wrapMode = WrapMode::Loop;
    int32_t layer = 0;  // cross-fades and Play only affect clips of the same layer
    float speed = 1;    // playback rate; negative plays backwards
    std::vector<PoseTrack> poses{};

    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("length", length);
        v.Field("wrapMode", wrapMode);
        v.Field("layer", layer);
        v.Field("speed", speed);
        v.Field("poses", poses);
    }
};
