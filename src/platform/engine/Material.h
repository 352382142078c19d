#pragma once
#include <memory>

#include "platform/engine/Fields.h"
#include "platform/engine/Picture.h"
#include "platform/math/MathTypes.h"

// Surface of a mesh renderer: a colour tinting an optional picture. Each renderer owns
// its material, so replacing mainTexture at run time (weapon skins) changes only it.
// A picture with a `tiling` repeats every that many metres of the world over the shape
// (a wall, the ground), its left half on the shape's sides and its right half on top.
struct Material {
    Color color;
    std::shared_ptr<Picture> mainTexture;  // null = plain colour
    float tiling = 0;                      // metres a tiled picture spans; 0: once over the shape

    void Fields(FieldVisitor& v) {
        v.Field("color", color);
        v.Field("mainTexture", mainTexture);
        v.Field("tiling", tiling);
    }
};
