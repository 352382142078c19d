#pragma once
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/math/MathTypes.h"
#include "platform/ui/PanelFit.h"

class Button;
class Canvas;
class GameObject;
class Image;
class ProgressBar;
class Slider;
class Text;
class TextureCache;
class UiFonts;
struct ImDrawList;

// Draws every enabled canvas's widgets with Dear ImGui draw lists, in ascending sort
// order and hierarchy order, scaled from the 1280 x 720 reference, the windows' widgets
// grown by a UI scale above 1 as far as they fit (PanelFit). While drawing it
// records what the pointer can hit, so pointer presses find the topmost widget.
// Screen points are pixels from the bottom-left corner, like the input layer's.
class WidgetRenderer {
public:
    // A drawn widget object with this tag is the scope overlay (mouse look needs no button).
    static constexpr const char* kScopeTag = "ScopeOverlay";

    WidgetRenderer(TextureCache& textures, const UiFonts& fonts);

    // `hovered` is the object under the pointer (from the previous frame's HitTest).
    void Draw(ImDrawList& list, Vec2 screenSize, const GameObject* hovered);
    // The topmost widget object under `point` as last drawn, or null.
    GameObject* HitTest(Vec2 point) const;
    // The centre of the interactable button, among those last drawn and not covered,
    // nearest to `from` in the direction `direction` (screen pixels); false when none.
    bool NextButton(Vec2 from, Vec2 direction, Vec2& centre) const;
    // What an advert must leave clear, as last drawn (screen pixels): every interactable
    // button not covered, and the panel each one sits on unless that fills most of the screen.
    void MustSee(std::vector<Rect>& out) const;
    // Whether the last Draw drew the scope overlay.
    bool scopeShown() const { return scopeShown_; }

    struct Target {
        Rect rect;  // screen pixels
        GameObject* object;
    };
    // What the pointer can hit, as last drawn, in drawing order (later ones on top).
    const std::vector<Target>& targets() const { return targets_; }

private:
    struct Tint {
        const Image* image;
        Color color;
    };
    void DrawCanvas(const Canvas& canvas);
    // `parentRect` in `frame`'s units (a widget the UI scale grows lays its children out in its own).
    void DrawNode(GameObject& object, const Rect& parentRect, UiFrame frame, bool isRoot);
    void DrawComponents(GameObject& object, const Rect& rect, const UiFrame& frame);
    void DrawImage(const Image& image, const Rect& rect);
    // An image turned by its rotation about the rectangle's centre.
    void DrawTurned(const Image& image, const Rect& rect, unsigned texture, unsigned color);
    void DrawRadial(const Image& image, const Rect& rect, unsigned texture, unsigned color);
    void DrawText(const Text& text, const Rect& rect, float pixelsPerUnit);
    void DrawProgressBar(const ProgressBar& bar, const Rect& rect);
    void DrawSlider(const Slider& slider, const Rect& rect);
    Color TintOf(const Image& image) const;
    bool IsHovered(const GameObject& object) const;
    // Reference rectangle to ImGui's top-left pixel corners.
    Vec2 TopLeft(const Rect& r) const;
    Vec2 BottomRight(const Rect& r) const;

    TextureCache& textures_;
    const UiFonts& fonts_;
    ImDrawList* list_ = nullptr;
    Vec2 screen_{0, 0};
    float scale_ = 1;
    const GameObject* hovered_ = nullptr;
    bool scopeShown_ = false;
    std::vector<Canvas*> canvases_;
    std::vector<Target> targets_;  // in drawing order: later ones are on top
    std::vector<Tint> tints_;
    PanelFit fit_;
};
