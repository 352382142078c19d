#pragma once
#include "platform/engine/Component.h"
#include "platform/math/MathTypes.h"

class GameObject;

// Maps a layout's own units to the canvas's: p * scale + shift. A widget grown by the UI
// scale lays itself and everything under it out in such a frame about its anchor point.
struct UiFrame {
    float scale = 1;
    Vec2 shift{0, 0};

    Rect Apply(const Rect& r) const {
        return Rect{r.x * scale + shift.x, r.y * scale + shift.y, r.width * scale, r.height * scale};
    }
};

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
    // Stays at its authored size whatever the UI scale (the scope's lens, which its masks frame).
    bool keepSize = false;
    // How much the UI scale grows this widget about its anchor point (PanelFit sets it on
    // the top-level widgets of the windows shown; 1 elsewhere). Not saved.
    float growth = 1;

    void Fields(FieldVisitor& v) override;

    Rect ComputeRect(Rect parentRect) const;
    // The point of the parent the widget keeps its place to: its anchors' pivot point.
    Vec2 AnchorPoint(Rect parentRect) const;
    // The widget's rectangle in `frame`'s units, its `growth` applied: `frame` becomes the
    // frame its children are laid out in.
    Rect Place(Rect parentRect, UiFrame& frame) const;

    // The player's UI scale, kMinUiScale..kMaxUiScale of the size that fits (the host sets it).
    static constexpr float kMinUiScale = 0.75f, kMaxUiScale = 1.5f;
    static inline float uiScale = 1;

    // The 1280 x 720 reference canvas is scaled to fit inside the screen: by the height on
    // screens 16:9 or wider (which get more room at the sides), by the width on narrower
    // ones such as 4:3 (which get more room above and below), so nothing is cut; then by
    // the UI scale, at most 1: the windows are laid out over the whole reference canvas,
    // so a smaller canvas would cut them or lay their controls over each other. Above 1
    // the windows' widgets grow each about its anchor instead (PanelFit, `growth`).
    static float CanvasScale(Vec2 screenSize);
    // The scale of the host's own dialogs (the options window, notices): the fitting scale
    // times the UI scale in full; each dialog keeps its frame inside the screen.
    static float DialogScale(Vec2 screenSize);
    // The screen in reference pixels: at least 1280 x 720, one side exactly that at a UI scale of 1.
    static Vec2 CanvasSize(Vec2 screenSize);
    // The widget's rectangle in screen pixels: its layout applied through every ancestor
    // up to the nearest Canvas (or the root), grown as PanelFit last set. Objects without
    // a RectLayout fill their parent.
    static Rect ScreenRect(const GameObject& widget, Vec2 screenSize);
    // The same in reference pixels.
    static Rect ReferenceRect(const GameObject& widget, Vec2 screenSize);
    // Screen pixels per reference pixel of the widget's own sizes (its font's, say): the
    // canvas scale times the growth of the widget and its ancestors.
    static float PixelsPerUnit(const GameObject& widget, Vec2 screenSize);
};
