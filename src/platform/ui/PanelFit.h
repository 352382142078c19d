#pragma once
#include <span>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/ui/RectLayout.h"

class Canvas;
class GameObject;

// Grows the windows' widgets by a UI scale above 1. The windows are laid out over the
// whole reference canvas, so growing the canvas's units would push their edge-anchored
// parts off the screen and onto each other; instead each top-level widget (a window's
// panel, a HUD read-out, the top bar; a full-screen container's children in its place;
// backdrops stay) grows about its anchor point, so a corner's stays in its corner and a
// centred window stays centred. Widgets of the screen that share an anchor point grow as
// one, which keeps their spacing. Each group grows as far as the scale asks while all of
// it stays on the canvas and clear of the other groups shown with it: the groups grow
// together, and one that would leave the canvas or touch another stops there while the
// rest go on. Widgets overlapping as authored may keep that overlap but not deepen it.
//
// The screens shown together are the canvases from one that covers the screen (a window
// with a full-screen backdrop) up to the next; what lies under a backdrop is fitted on
// its own, so opening a dialog does not move what it covers.
class PanelFit {
public:
    // Sets `RectLayout::growth` on the top-level widgets of `drawOrder`'s canvases (lowest
    // first) for a canvas of `canvasSize` reference units. Reuses its lists: no allocation
    // once they have grown.
    void Fit(std::span<Canvas* const> drawOrder, Vec2 canvasSize, float uiScale);

private:
    // A widget's sides, each a line in the growth g: side(g) = at1 + (g - 1) * slope.
    struct Sides {
        float left, bottom, right, top;
    };
    struct Member {
        RectLayout* layout;
        Sides at1, slope;
        size_t group;
    };
    struct Group {
        Vec2 anchor;
        float growth;
        bool settled;
    };

    void FitLayer(std::span<Canvas* const> layer);
    void Collect(GameObject& node, const Rect& parentRect);
    void AddMember(RectLayout& layout, const Rect& parentRect);
    void Grow();
    // The largest growth from `level` on at which every member of `group` stays on the
    // canvas and clear of the other groups (moving ones at the same growth).
    float Limit(size_t group, float level) const;
    float CanvasLimit(const Member& m, float level) const;
    float PairLimit(const Member& a, const Member& b, float level) const;

    Vec2 canvas_{0, 0};
    float target_ = 1;
    std::vector<Member> members_;
    std::vector<Group> groups_;
    std::vector<float> limits_;
};
