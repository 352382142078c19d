/*
 * Turns anchors, offsets and sizes into rectangles, from a widget's parent up to screen pixels.
 * LocalRectOf climbs to the nearest Canvas and places each layout on the way back down, while a
 * UiFrame gathers the growth met on that path. ReferenceRect applies the frame once at the end,
 * and ScreenRect then multiplies by the canvas scale. Nothing is cached, so each call uses the
 * current uiScale and growth.
 */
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
    v.Field("keepSize", keepSize);
}

// With both anchors and the pivot at 0.5, no offset and size 100 x 100 in a 1280 x 720 parent, lo
// and hi are both (640, 360) and the corner is (590, 310).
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

Vec2 RectLayout::AnchorPoint(Rect parentRect) const {
    const Vec2 parentOrigin(parentRect.x, parentRect.y);
    const Vec2 parentSize(parentRect.width, parentRect.height);
    return parentOrigin + (anchorMin + (anchorMax - anchorMin) * pivot) * parentSize;
}

Rect RectLayout::Place(Rect parentRect, UiFrame& frame) const {
    if (growth == 1) return ComputeRect(parentRect);
    // Grown about the anchor point: x -> anchor + (x - anchor) * growth. The parent seen in
    // the grown units is the real one shrunk about that point, so stretched sides still
    // reach the parent's edges while sizes and offsets grow.
    const Vec2 anchor = AnchorPoint(parentRect);
    // With growth 2 about x = 640 in a 1280-wide parent, shift is -640 and the seen parent runs
    // from 320 to 960. A centred widget of width 100 starts at 590 there, which maps to 590 * 2 -
    // 640 = 540 with width 200.
    const Vec2 shift = anchor * (1 - growth);
    const Rect seen{(parentRect.x - shift.x) / growth, (parentRect.y - shift.y) / growth,
                    parentRect.width / growth, parentRect.height / growth};
    // The shift is in the units of the frame passed in, so it is multiplied by the old scale
    // before that scale takes in this growth.
    frame.shift += shift * frame.scale;
    frame.scale *= growth;
    return ComputeRect(seen);
}

namespace {
float FittingScale(Vec2 screenSize) {
    // An empty screen gives 1, which keeps CanvasSize from dividing by zero.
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
// Recursion up the tree instead of a collected path: no allocation per widget. The
// rectangle is in `frame`'s units.
Rect LocalRectOf(const GameObject& object, const Rect& canvasRect, UiFrame& frame) {
    // A RectLayout on the canvas object itself is not applied: the canvas fills the whole
    // rectangle.
    if (object.GetComponent<Canvas>()) return canvasRect;
    const Transform* parent = object.transform().parent();
    const Rect parentRect = parent ? LocalRectOf(*parent->gameObject(), canvasRect, frame) : canvasRect;
    const RectLayout* layout = object.GetComponent<RectLayout>();
    return layout ? layout->Place(parentRect, frame) : parentRect;
}
}  // namespace

Rect RectLayout::ReferenceRect(const GameObject& widget, Vec2 screenSize) {
    const Vec2 canvas = CanvasSize(screenSize);
    const Rect canvasRect{0, 0, canvas.x, canvas.y};
    UiFrame frame;
    const Rect local = LocalRectOf(widget, canvasRect, frame);
    return frame.Apply(local);
}

Rect RectLayout::ScreenRect(const GameObject& widget, Vec2 screenSize) {
    const float scale = CanvasScale(screenSize);
    const Rect r = ReferenceRect(widget, screenSize);
    return Rect{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

float RectLayout::PixelsPerUnit(const GameObject& widget, Vec2 screenSize) {
    float growth = 1;
    // Stops below the canvas as LocalRectOf does, so the product equals the scale its frame ends
    // with.
    for (const Transform* t = &widget.transform(); t && !t->gameObject()->GetComponent<Canvas>();
         t = t->parent())
        if (const RectLayout* layout = t->gameObject()->GetComponent<RectLayout>()) growth *= layout->growth;
    return CanvasScale(screenSize) * growth;
}
