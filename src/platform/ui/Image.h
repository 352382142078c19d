#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Picture.h"
#include "platform/math/MathTypes.h"

// How much of an image shows: None draws all of it; the others reveal fillAmount of it,
// left to right, bottom to top, or clockwise from the top.
enum class ImageFillMethod { None, Horizontal, Vertical, Radial };
SNIPER_ENUM_NAMES(ImageFillMethod, "None", "Horizontal", "Vertical", "Radial")

// A picture (or a plain colour without one) filling its widget rectangle.
class Image : public Component {
public:
    std::shared_ptr<Picture> picture;  // null = solid colour
    Color color;                       // tint
    bool preserveAspect = false;       // fit the picture inside the rectangle, centred
    ImageFillMethod fillMethod = ImageFillMethod::None;
    float fillAmount = 1;       // 0..1; use ClampedFill to draw
    bool raycastTarget = true;  // false: the pointer passes through to what lies below
    // Degrees the whole picture turns clockwise on screen about its rectangle's centre (an
    // indicator that points somewhere); a fill, if any, is drawn unturned.
    float rotation = 0;

    void Fields(FieldVisitor& v) override;
    float ClampedFill() const;
};
