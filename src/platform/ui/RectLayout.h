#pragma once
#include "platform/engine/Component.h"
#include "platform/math/MathTypes.h"

class GameObject;

// Placement of a widget inside its parent's rectangle, in the units of a 1280 x 720
// reference canvas (y up, origin at the bottom-left).
//
// The anchors pick a point or a stretch of the parent (0..1 of its width and height).
// The widget's size is the anchors' stretch plus `size`: with equal anchors `size` is the
// whole size, with anchors 0..1 a `size` of 0 fills the parent. The pivot (0..1 of the
// widget's own rectangle) is placed at the anchors' pivot point moved by `offset`.
class RectLayout : public Component {
public:
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 offset{0, 0};       // reference pixels
    Vec2 pivot{0.5f, 0.5f};  // 0..1 of the widget's own rectangle
    Vec2 size{100, 100};     // reference pixels

    void Fields(FieldVisitor& v) override;

    Rect ComputeRect(Rect parentRect) const;

    // The player's UI scale, kMinUiScale..kMaxUiScale of the size that fits (the host sets it).
    static constexpr float kMinUiScale = 0.75f, kMaxUiScale = 1.5f;
    static inline float uiScale = 1;

    // The 1280 x 720 reference canvas is scaled to fit inside the screen: by the height on
    // screens 16:9 or wider (which get more room at the sides), by the width on narrower
    // ones such as 4:3 (which get more room above and below), so nothing is cut; then by
    // the UI scale, at most 1: the windows are laid out over the whole reference canvas,
    // so a smaller canvas would cut them or lay their controls over each other.
    static float CanvasScale(Vec2 screenSize);
    // The scale of the host's own dialogs (the options window, notices): the fitting scale
    // times the UI scale in full; each dialog keeps its frame inside the screen.
    static float DialogScale(Vec2 screenSize);
    // The screen in reference pixels: at least 1280 x 720, one side exactly that at a UI scale of 1.
    static Vec2 CanvasSize(Vec2 screenSize);
    // The widget's rectangle in screen pixels: its layout applied through every ancestor
    // up to the nearest Canvas (or the root). Objects without a RectLayout fill their parent.
    static Rect ScreenRect(const GameObject& widget, Vec2 screenSize);
    // The same in reference pixels.
    static Rect ReferenceRect(const GameObject& widget, Vec2 screenSize);
};
