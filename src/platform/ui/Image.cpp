/*
 * Registers the image widget, names its authored fields for the visitor, and limits the fill to
 * 0..1 when read, so fillAmount itself keeps whatever was set.
 */
#include "platform/ui/Image.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/math/Math.h"

SNIPER_COMPONENT(Image)

void Image::Fields(FieldVisitor& v) {
    v.Field("picture", picture);
    v.Field("color", color);
    v.Field("preserveAspect", preserveAspect);
    v.Field("fillMethod", fillMethod);
    v.Field("fillAmount", fillAmount);
    v.Field("raycastTarget", raycastTarget);
    v.Field("rotation", rotation);
}

float Image::ClampedFill() const { return Math::Clamp01(fillAmount); }
