#include "platform/ui/RectLayout.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

SNIPER_COMPONENT(RectLayout)

void RectLayout::Fields(FieldVisitor& v) {
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("offset", offset);
    v.Field("pivot", pivot);
    v.Field("size", size);
}

Rect RectLayout::ComputeRect(Rect parentRect) const {
    const Vec2 parentOrigin(parentRect.x, parentRect.y);
    const Vec2 parentSize(parentRect.width, parentRect.height);
    const Vec2 lo = parentOrigin + anchorMin * parentSize;
    const Vec2 hi = parentOrigin + anchorMax * parentSize;
    const Vec2 ownSize = (hi - lo) + size;
    const Vec2 pivotPoint = lo + (hi - lo) * pivot + offset;
    const Vec2 corner = pivotPoint - pivot * ownSize;
    return Rect{corner.x, corner.y, ownSize.x, ownSize.y};
}

namespace {
float FittingScale(Vec2 screenSize) {
    if (screenSize.x <= 0 || screenSize.y <= 0) return 1;
    return std::min(screenSize.y / RectLayout::kReferenceHeight, screenSize.x / RectLayout::kReferenceWidth);
}
float ChosenUiScale() {
    return std::clamp(RectLayout::uiScale, RectLayout::kMinUiScale, RectLayout::kMaxUiScale);
}
}  // namespace

float RectLayout::CanvasScale(Vec2 screenSize) {
    return FittingScale(screenSize) * std::min(ChosenUiScale(), 1.0f);
}

float RectLayout::DialogScale(Vec2 screenSize) { return FittingScale(screenSize) * ChosenUiScale(); }

Vec2 RectLayout::CanvasSize(Vec2 screenSize) { return screenSize / CanvasScale(screenSize); }

namespace {
// Recursion up the tree instead of a collected path: no allocation per widget.
Rect ReferenceRectOf(const GameObject& object, const Rect& canvasRect) {
    if (object.GetComponent<Canvas>()) return canvasRect;
    const Transform* parent = object.transform().parent();
    const Rect parentRect = parent ? ReferenceRectOf(*parent->gameObject(), canvasRect) : canvasRect;
    const RectLayout* layout = object.GetComponent<RectLayout>();
    return layout ? layout->ComputeRect(parentRect) : parentRect;
}
}  // namespace

Rect RectLayout::ReferenceRect(const GameObject& widget, Vec2 screenSize) {
    const Vec2 canvas = CanvasSize(screenSize);
    const Rect canvasRect{0, 0, canvas.x, canvas.y};
    return ReferenceRectOf(widget, canvasRect);
}

Rect RectLayout::ScreenRect(const GameObject& widget, Vec2 screenSize) {
    const float scale = CanvasScale(screenSize);
    const Rect r = ReferenceRect(widget, screenSize);
    return Rect{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}
