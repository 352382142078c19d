#pragma once
#include <vector>

#include "platform/anim/AnimationClip.h"

// A shared data asset listing the clips of one character model (content/assets), so
// every copy of the model reads the same names and lengths.
struct AnimationClipSet {
    std::vector<AnimationClip> clips;

    void Fields(FieldVisitor& v) { v.Field("clips", clips); }
};
