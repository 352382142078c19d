#pragma once
#include <memory>

#include "platform/engine/Fields.h"
#include "platform/engine/Picture.h"
#include "platform/math/MathTypes.h"

// Surface of a mesh renderer: a colour tinting an optional picture. Each renderer owns
// its material, so replacing mainTexture at run time (weapon skins) changes only it.
struct Material {
    Color color;
    std::shared_ptr<Picture> mainTexture;  // null = plain colour

    void Fields(FieldVisitor& v) {
        v.Field("color", color);
        v.Field("mainTexture", mainTexture);
    }
};
