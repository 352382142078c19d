#include "platform/ui/PanelFit.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace {
constexpr float kSameAnchor = 0.5f;  // reference pixels
constexpr float kTouch = 0.01f;      // reference pixels: sides this close count as touching

bool StretchedBothWays(const RectLayout& l) {
    return l.anchorMin.x != l.anchorMax.x && l.anchorMin.y != l.anchorMax.y;
}
bool StretchedAtAll(const RectLayout& l) {
    return l.anchorMin.x != l.anchorMax.x || l.anchorMin.y != l.anchorMax.y;
}
bool Covers(const Rect& r, Vec2 canvas) {
    return r.x <= kSameAnchor && r.y <= kSameAnchor && r.x + r.width >= canvas.x - kSameAnchor &&
           r.y + r.height >= canvas.y - kSameAnchor;
}
// A picture over the whole canvas under everything else of the window: what is drawn
// before it is out of play.
bool CoversTheScreen(const GameObject& root, Vec2 canvas) {
    if (root.GetComponent<Image>()) return true;
    const Rect whole{0, 0, canvas.x, canvas.y};
    const Transform& t = root.transform();
    for (size_t i = 0; i < t.childCount(); ++i) {
        const GameObject& child = *t.GetChild(i)->gameObject();
        const RectLayout* layout = child.GetComponent<RectLayout>();
        if (child.activeSelf() && child.GetComponent<Image>() && layout &&
            Covers(layout->ComputeRect(whole), canvas))
            return true;
    }
    return false;
}
// Where the line c + k * (g - 1) is below `floor`, as an interval of g (lo, hi).
void BelowFloor(float c, float k, float floor, float& lo, float& hi) {
    if (k == 0) {
        if (c >= floor) hi = lo;  // never below: empty
        return;
    }
    const float cross = 1 + (floor - c) / k;
    if (k < 0)
        lo = std::max(lo, cross);
    else
        hi = std::min(hi, cross);
}
}  // namespace

void PanelFit::Fit(std::span<Canvas* const> drawOrder, Vec2 canvasSize, float uiScale) {
    canvas_ = canvasSize;
    target_ = std::clamp(uiScale, 1.0f, RectLayout::kMaxUiScale);
    size_t first = 0;
    for (size_t i = 1; i <= drawOrder.size(); ++i)
        if (i == drawOrder.size() || CoversTheScreen(*drawOrder[i]->gameObject(), canvas_)) {
            FitLayer(drawOrder.subspan(first, i - first));
            first = i;
        }
}

void PanelFit::FitLayer(std::span<Canvas* const> layer) {
    members_.clear();
    groups_.clear();
    const Rect whole{0, 0, canvas_.x, canvas_.y};
    for (Canvas* canvas : layer) Collect(*canvas->gameObject(), whole);
    Grow();
    for (const Member& m : members_) m.layout->growth = groups_[m.group].growth;
}

void PanelFit::Collect(GameObject& node, const Rect& parentRect) {
    const Transform& t = node.transform();
    for (size_t i = 0; i < t.childCount(); ++i) {
        GameObject& child = *t.GetChild(i)->gameObject();
        // A nested canvas is fitted as a canvas of its own.
        if (!child.activeSelf() || child.GetComponent<Canvas>()) continue;
        RectLayout* layout = child.GetComponent<RectLayout>();
        if (!layout) {
            Collect(child, parentRect);
            continue;
        }
        layout->growth = 1;
        const bool picture = child.GetComponent<Image>() != nullptr;
        if (StretchedBothWays(*layout)) {
            // A container spread over the screen holds the widgets; a picture spread so
            // is a backdrop or a mask, which stays as it is.
            if (!picture) Collect(child, layout->ComputeRect(parentRect));
            continue;
        }
        // A bare picture along an edge (a vignette, a rule) is decoration, not a read-out.
        if (picture && StretchedAtAll(*layout) && child.transform().childCount() == 0) continue;
        AddMember(*layout, parentRect);
    }
}

void PanelFit::AddMember(RectLayout& layout, const Rect& parentRect) {
    const Vec2 anchor = layout.AnchorPoint(parentRect);
    size_t group = groups_.size();
    if (!layout.keepSize)
        for (size_t g = 0; g < groups_.size(); ++g)
            if (!groups_[g].settled && std::abs(groups_[g].anchor.x - anchor.x) < kSameAnchor &&
                std::abs(groups_[g].anchor.y - anchor.y) < kSameAnchor)
                group = g;
    if (group == groups_.size()) groups_.push_back({anchor, 1, layout.keepSize});
    auto sides = [](const Rect& r) { return Sides{r.x, r.y, r.x + r.width, r.y + r.height}; };
    const Sides at1 = sides(layout.ComputeRect(parentRect));
    layout.growth = 2;
    UiFrame frame;
    const Rect local = layout.Place(parentRect, frame);
    const Sides at2 = sides(frame.Apply(local));
    layout.growth = 1;
    members_.push_back(
        {&layout, at1,
         Sides{at2.left - at1.left, at2.bottom - at1.bottom, at2.right - at1.right, at2.top - at1.top},
         group});
}

void PanelFit::Grow() {
    float level = 1;
    limits_.resize(groups_.size());
    for (;;) {
        float next = target_;
        bool moving = false;
        for (size_t g = 0; g < groups_.size(); ++g) {
            if (groups_[g].settled) continue;
            moving = true;
            limits_[g] = std::max(level, Limit(g, level));
            next = std::min(next, limits_[g]);
        }
        if (!moving) return;
        for (size_t g = 0; g < groups_.size(); ++g) {
            if (groups_[g].settled) continue;
            groups_[g].growth = next;
            groups_[g].settled = next >= target_ || limits_[g] <= next + 1e-4f;
        }
        level = next;
    }
}

float PanelFit::Limit(size_t group, float level) const {
    float limit = target_;
    for (const Member& a : members_) {
        if (a.group != group) continue;
        limit = std::min(limit, CanvasLimit(a, level));
        for (const Member& b : members_)
            if (b.group != group) limit = std::min(limit, PairLimit(a, b, level));
    }
    return limit;
}

float PanelFit::CanvasLimit(const Member& m, float level) const {
    // A side may go no further out than the canvas's edge, or than it was authored.
    float limit = target_;
    auto outward = [&](float side, float slope, float edge) {
        if (slope > 0) limit = std::min(limit, 1 + (edge - side) / slope);
    };
    outward(m.at1.right, m.slope.right, std::max(canvas_.x, m.at1.right));
    outward(m.at1.top, m.slope.top, std::max(canvas_.y, m.at1.top));
    outward(-m.at1.left, -m.slope.left, std::max(0.0f, -m.at1.left));
    outward(-m.at1.bottom, -m.slope.bottom, std::max(0.0f, -m.at1.bottom));
    return std::max(level, limit);
}

float PanelFit::PairLimit(const Member& a, const Member& b, float level) const {
    // The gaps between the two along each side, each a line in a's growth g: b's sides at
    // its settled growth, or moving with a's.
    const Group& other = groups_[b.group];
    const float fixedGrowth = other.settled ? other.growth - 1 : 0;
    const float follows = other.settled ? 0 : 1;
    struct Gap {
        float authored, c, k;  // gap(g) = c + k * (g - 1)
    };
    auto gap = [&](float bSide, float bSlope, float aSide, float aSlope, float sign) {
        const float authored = sign * (bSide - aSide);
        return Gap{authored, authored + sign * bSlope * fixedGrowth, sign * (bSlope * follows - aSlope)};
    };
    const Gap gaps[] = {gap(b.at1.left, b.slope.left, a.at1.right, a.slope.right, 1),
                        gap(b.at1.right, b.slope.right, a.at1.left, a.slope.left, -1),
                        gap(b.at1.bottom, b.slope.bottom, a.at1.top, a.slope.top, 1),
                        gap(b.at1.top, b.slope.top, a.at1.bottom, a.slope.bottom, -1)};
    bool apart = false;
    for (const Gap& g : gaps) apart |= g.authored >= -kTouch;
    if (apart) {
        // Apart as authored: they meet where every gap is below zero.
        float lo = level, hi = target_ + 1;
        for (const Gap& g : gaps) BelowFloor(g.c, g.k, -kTouch, lo, hi);
        return lo < hi ? lo : target_;
    }
    // Overlapping as authored: no gap may shrink below what it was.
    float limit = target_;
    for (const Gap& g : gaps)
        if (g.k < 0) limit = std::min(limit, 1 + (g.authored - g.c) / g.k);
    return std::max(level, limit);
}
