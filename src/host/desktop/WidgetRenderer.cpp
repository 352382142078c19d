/*
 * Turns the enabled canvases' object trees into ImGui draw commands and keeps a list of what was
 * drawn where. Draw resets the per-frame state, sorts the canvases and walks each tree parent
 * first, so later entries in targets_ lie on top of earlier ones. HitTest, NextButton and MustSee
 * answer from that list until the next Draw. Rectangles start in canvas units, become screen
 * pixels with y running up in DrawComponents, and are flipped to ImGui's top-left origin as shapes
 * are emitted. list_ is set just while Draw runs, so the drawing helpers must be called from
 * inside it.
 */
#include "host/desktop/WidgetRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "host/desktop/TextLayout.h"
#include "host/desktop/TextureCache.h"
#include "host/desktop/UiFonts.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {
ImU32 ToU32(Color c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
ImTextureID TextureId(GLuint texture) {
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture));
}
ImVec2 Im(Vec2 v) { return ImVec2(v.x, v.y); }

// The look of sliders, which have no pictures of their own.
constexpr Color kTrackColor{0.12f, 0.12f, 0.14f, 0.85f};
constexpr Color kFillColor{0.95f, 0.75f, 0.25f, 1};
constexpr Color kHandleColor{1, 1, 1, 1};
constexpr float kDisabledAlpha = 0.45f;
}  // namespace

WidgetRenderer::WidgetRenderer(TextureCache& textures, const UiFonts& fonts)
    : textures_(textures), fonts_(fonts) {}

void WidgetRenderer::Draw(ImDrawList& list, Vec2 screenSize, const GameObject* hovered) {
    list_ = &list;
    screen_ = screenSize;
    scale_ = RectLayout::CanvasScale(screenSize);
    hovered_ = hovered;
    targets_.clear();
    tints_.clear();
    scopeShown_ = false;
    canvases_.assign(Canvas::AllEnabled().begin(), Canvas::AllEnabled().end());
    // Stable, so canvases with equal sortOrder keep the order AllEnabled gave them, and with it
    // which one ends up on top.
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    fit_.Fit(canvases_, RectLayout::CanvasSize(screenSize), RectLayout::uiScale);
    for (const Canvas* canvas : canvases_) DrawCanvas(*canvas);
    list_ = nullptr;
}

// Walks backwards because the last target drawn is the one seen on top. The point is in the same
// bottom-left pixels as the recorded rectangles; null means no target lies there.
GameObject* WidgetRenderer::HitTest(Vec2 point) const {
    // Targets hold raw pointers: they are drawn after the frame's destroys and read
    // before the next frame runs, so every one is still alive here.
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
        if (it->rect.Contains(point)) return it->object;
    return nullptr;
}

// Scores each candidate by its distance along the direction plus twice its sideways offset; the
// lowest wins and the first drawn keeps a tie. Going right with direction (1, 0), a button at
// offset (100, 0) scores 100, while one at (60, 40) scores 60 + 2 * 40 = 140 and loses although it
// is nearer. The direction needs length 1 for scores to be in pixels. centre is left untouched
// when nothing qualifies.
bool WidgetRenderer::NextButton(Vec2 from, Vec2 direction, Vec2& centre) const {
    float best = 0;
    bool found = false;
    for (const Target& t : targets_) {
        const Button* button = t.object->GetComponent<Button>();
        if (!button || !button->interactable) continue;
        const Vec2 c(t.rect.x + t.rect.width / 2, t.rect.y + t.rect.height / 2);
        if (HitTest(c) != t.object) continue;
        const Vec2 d = c - from;
        const float along = glm::dot(d, direction);
        // Less than a pixel ahead counts as not ahead, which drops buttons behind and also the one
        // whose centre is `from`.
        if (along < 1) continue;
        // Straight ahead beats nearer but off to the side.
        const float score = along + 2 * std::abs(d.x * direction.y - d.y * direction.x);
        if (!found || score < best) {
            best = score;
            centre = c;
            found = true;
        }
    }
    return found;
}

// Appends to out without clearing it, and a panel shared by several buttons is added once for
// each. Relies on the targets, screen size and scale left by the last Draw.
void WidgetRenderer::MustSee(std::vector<Rect>& out) const {
    // A backdrop that dims the screen is no panel: nothing would have room beside it. A
    // panel the UI scale grew is judged by its own size.
    const float largest = 0.6f * screen_.x * screen_.y;
    // The limit is 60% of the screen's area times the square of the growth, since area grows in
    // both directions. On 1280 x 720 that is 552,960 pixels; a panel grown 1.25 times to 1000 x
    // 600 covers 600,000 but is held against 864,000, so it is still added.
    auto addPanel = [&](const GameObject& panel) {
        if (!panel.activeInHierarchy() || !panel.GetComponent<Image>()) return;
        const Rect r = RectLayout::ScreenRect(panel, screen_);
        const float growth = RectLayout::PixelsPerUnit(panel, screen_) / scale_;
        if (r.width * r.height < largest * growth * growth) out.push_back(r);
    };
    for (const Target& t : targets_) {
        const Button* button = t.object->GetComponent<Button>();
        if (!button || !button->interactable) continue;
        if (HitTest(Vec2(t.rect.x + t.rect.width / 2, t.rect.y + t.rect.height / 2)) != t.object) continue;
        out.push_back(t.rect);
        const Transform* parent = t.object->transform().parent();
        if (!parent) continue;
        if (!parent->gameObject()->GetComponent<Canvas>()) {
            addPanel(*parent->gameObject());
            continue;
        }
        // A button straight on its window: the window's own panels are its siblings.
        for (size_t i = 0; i < parent->childCount(); ++i)
            if (parent->GetChild(i) != &t.object->transform()) addPanel(*parent->GetChild(i)->gameObject());
    }
}

// The canvas object itself gets the full canvas rectangle: isRoot makes DrawNode skip its
// RectLayout and the nested-canvas test, which would otherwise end the walk at once.
void WidgetRenderer::DrawCanvas(const Canvas& canvas) {
    const Vec2 canvasSize = RectLayout::CanvasSize(screen_);
    const Rect root{0, 0, canvasSize.x, canvasSize.y};
    DrawNode(*canvas.gameObject(), root, UiFrame{}, true);
}

// Draws the object before its children, so children cover their parent and win in HitTest. An
// inactive object ends the walk for its whole subtree. frame is a copy, so a change made to it
// here reaches this object and its descendants but not its siblings. Without a RectLayout the
// object passes its parent's rectangle on.
void WidgetRenderer::DrawNode(GameObject& object, const Rect& parentRect, UiFrame frame, bool isRoot) {
    if (!object.activeInHierarchy()) return;
    // A nested canvas draws itself, in its own sort order.
    if (!isRoot && object.GetComponent<Canvas>()) return;
    const RectLayout* layout = isRoot ? nullptr : object.GetComponent<RectLayout>();
    const Rect rect = layout ? layout->Place(parentRect, frame) : parentRect;
    scopeShown_ |= object.CompareTag(kScopeTag);
    DrawComponents(object, rect, frame);
    const Transform& t = object.transform();
    for (size_t i = 0; i < t.childCount(); ++i) DrawNode(*t.GetChild(i)->gameObject(), rect, frame, false);
}

void WidgetRenderer::DrawComponents(GameObject& object, const Rect& rect, const UiFrame& frame) {
    const Rect r = frame.Apply(rect);
    const Rect screenRect{r.x * scale_, r.y * scale_, r.width * scale_, r.height * scale_};
    bool target = false;
    // Buttons first: they tint images drawn on this object or below it.
    for (const auto& c : object.Components()) {
        const auto* button = dynamic_cast<const Button*>(c.get());
        if (!button || !button->isActiveAndEnabled()) continue;
        const Image* graphic =
            button->targetGraphic ? button->targetGraphic.Get() : object.GetComponent<Image>();
        // Stored rather than applied, because the graphic may belong to a child not drawn yet;
        // DrawImage picks the colour up through TintOf.
        if (graphic) tints_.push_back({graphic, button->CurrentColor(IsHovered(object))});
        // A button is a target even with no graphic or when not interactable, so HitTest does not
        // fall through to what lies behind it.
        target = true;
    }
    for (const auto& c : object.Components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get())) {
            DrawImage(*image, screenRect);
            target |= image->raycastTarget;
        } else if (const auto* bar = dynamic_cast<const ProgressBar*>(c.get())) {
            DrawProgressBar(*bar, screenRect);
        } else if (const auto* slider = dynamic_cast<const Slider*>(c.get())) {
            DrawSlider(*slider, screenRect);
            target = true;
        } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
            DrawText(*text, screenRect, scale_ * frame.scale);
        }
    }
    if (target) targets_.push_back({screenRect, &object});
}

// On a screen 720 high, a rectangle with y 100 and height 50 has its top at 720 - 150 = 570 and
// its bottom at 620 in ImGui's downward coordinates.
Vec2 WidgetRenderer::TopLeft(const Rect& r) const { return {r.x, screen_.y - (r.y + r.height)}; }
Vec2 WidgetRenderer::BottomRight(const Rect& r) const { return {r.x + r.width, screen_.y - r.y}; }

// The first entry wins if two buttons share a graphic. White leaves the image's own colour
// unchanged in Mul.
Color WidgetRenderer::TintOf(const Image& image) const {
    for (const Tint& t : tints_)
        if (t.image == &image) return t.color;
    return {1, 1, 1, 1};
}

// Climbs from the hovered object to the root, so a button counts as hovered while the pointer is
// on an image nested inside it.
bool WidgetRenderer::IsHovered(const GameObject& object) const {
    for (const Transform* t = hovered_ ? &hovered_->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == &object) return true;
    return false;
}

void WidgetRenderer::DrawImage(const Image& image, const Rect& rect) {
    // Get has to come first because it also fills in the picture's width and height, which the
    // aspect step reads.
    const GLuint texture = image.picture ? textures_.Get(*image.picture) : 0;
    const ImU32 color = ToU32(Mul(image.color, TintOf(image)));
    Rect r = rect;
    if (image.preserveAspect && texture && image.picture->height > 0 && r.height > 0) {
        const float aspect =
            static_cast<float>(image.picture->width) / static_cast<float>(image.picture->height);
        // The largest rectangle of the picture's shape that fits, centred: a 64 x 64 picture in
        // 200 x 100 has aspect 1, so w and h are 100 and x moves in by 50.
        const float w = std::min(r.width, r.height * aspect);
        const float h = w / aspect;
        r = Rect{r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
    }
    const float fill = image.fillMethod == ImageFillMethod::None ? 1.0f : image.ClampedFill();
    if (fill <= 0) return;
    if (image.fillMethod == ImageFillMethod::Radial && fill < 1) return DrawRadial(image, r, texture, color);
    if (image.rotation != 0 && fill >= 1) return DrawTurned(image, r, texture, color);
    Vec2 uv0(0, 0), uv1(1, 1);
    if (image.fillMethod == ImageFillMethod::Horizontal) {
        // Cuts the texture by the same share as the rectangle, so the picture is revealed rather
        // than squashed: a fill of 0.25 on a width of 200 draws 50 pixels showing the left
        // quarter.
        r.width *= fill;
        uv1.x = fill;
    } else if (image.fillMethod == ImageFillMethod::Vertical) {
        r.height *= fill;  // revealed from the bottom up
        // v is 0 at the top edge, so a fill of 0.25 starts at v 0.75 and shows the bottom quarter.
        uv0.y = 1 - fill;
    }
    if (texture)
        list_->AddImage(TextureId(texture), Im(TopLeft(r)), Im(BottomRight(r)), Im(uv0), Im(uv1), color);
    else
        list_->AddRectFilled(Im(TopLeft(r)), Im(BottomRight(r)), color);
}

// Turns the four corners about the centre, since AddImage draws upright rectangles. At 90 degrees
// the corner (-hw, -hh) lands at (hh, -hw), up and to the right. The target recorded for hits
// stays the upright rectangle.
void WidgetRenderer::DrawTurned(const Image& image, const Rect& r, unsigned texture, unsigned color) {
    const float a = image.rotation * std::numbers::pi_v<float> / 180;
    const float c = std::cos(a), s = std::sin(a);
    const Vec2 centre(r.x + r.width / 2, screen_.y - (r.y + r.height / 2));  // top-left origin, y down
    // Corners clockwise from the top left; on a y-down screen a positive angle turns clockwise.
    auto corner = [&](float dx, float dy) {
        return Im(Vec2(centre.x + dx * c - dy * s, centre.y + dx * s + dy * c));
    };
    const float hw = r.width / 2, hh = r.height / 2;
    const ImVec2 p[4] = {corner(-hw, -hh), corner(hw, -hh), corner(hw, hh), corner(-hw, hh)};
    if (texture)
        list_->AddImageQuad(TextureId(texture), p[0], p[1], p[2], p[3], ImVec2(0, 0), ImVec2(1, 0),
                            ImVec2(1, 1), ImVec2(0, 1), color);
    else
        list_->AddQuadFilled(p[0], p[1], p[2], p[3], color);
}

void WidgetRenderer::DrawRadial(const Image& image, const Rect& r, unsigned texture, unsigned color) {
    // A fan from the centre, clockwise from the top, through each rectangle corner it
    // passes: every piece between two points is then exactly one straight edge.
    const float end = image.ClampedFill() * 2 * std::numbers::pi_v<float>;
    const Vec2 centre(r.x + r.width / 2, r.y + r.height / 2);
    // The angle from straight up to the top-right corner: 45 degrees for a square, more for a wide
    // rectangle. The other corners follow by symmetry.
    const float cornerAngle = std::atan2(r.width, r.height);
    const float angles[] = {0, cornerAngle, std::numbers::pi_v<float> - cornerAngle,
                            std::numbers::pi_v<float> + cornerAngle,
                            2 * std::numbers::pi_v<float> - cornerAngle};
    // Follows the ray at angle a, clockwise from straight up, to whichever edge it meets first. A
    // ray almost parallel to one pair of edges gets FLT_MAX for that pair, so the other pair
    // decides and nothing is divided by zero.
    auto boundary = [&](float a) {
        const Vec2 d(std::sin(a), std::cos(a));
        const float tx = std::abs(d.x) > 1e-6f ? (r.width / 2) / std::abs(d.x) : FLT_MAX;
        const float ty = std::abs(d.y) > 1e-6f ? (r.height / 2) / std::abs(d.y) : FLT_MAX;
        return centre + d * std::min(tx, ty);
    };
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    auto vertex = [&](Vec2 p) {
        const ImVec2 uv = texture ? ImVec2((p.x - r.x) / r.width, 1 - (p.y - r.y) / r.height) : white;
        list_->PrimWriteVtx(Im(Vec2(p.x, screen_.y - p.y)), uv, color);
    };
    if (texture) list_->PushTextureID(TextureId(texture));
    Vec2 previous = boundary(0);
    // Each pass adds one triangle, up to the next corner or the end angle, whichever comes first.
    // A square at fill 0.25 ends at 90 degrees: one triangle from 0 to 45, one from 45 to 90, then
    // the break. The extra pass covers an end beyond the last corner.
    for (size_t i = 1; i <= std::size(angles); ++i) {
        const float a = i < std::size(angles) ? std::min(angles[i], end) : end;
        const Vec2 next = boundary(a);
        list_->PrimReserve(3, 3);
        // Read after PrimReserve, which may start a new vertex offset and restart the count, and
        // before the vertices, which advance it.
        const auto base = static_cast<ImDrawIdx>(list_->_VtxCurrentIdx);
        vertex(centre);
        vertex(previous);
        vertex(next);
        list_->PrimWriteIdx(base);
        list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1));
        list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + 2));
        previous = next;
        if (a >= end) break;
    }
    if (texture) list_->PopTextureID();
}

void WidgetRenderer::DrawText(const Text& text, const Rect& rect, float pixelsPerUnit) {
    if (text.text.empty()) return;
    const TextLayout layout(fonts_, text, text.fontSize * pixelsPerUnit, rect.width);
    // The block is centred: its height first, then each line drawn aligned.
    const Vec2 topLeft = TopLeft(rect);
    // Three lines of 20 pixels in a rectangle 100 high start 20 below its top. A block taller than
    // the rectangle gets a negative offset and spills equally above and below.
    float y = topLeft.y + (rect.height - static_cast<float>(layout.LineCount()) * layout.pixels()) / 2;
    const ImU32 color = ToU32(text.color);
    layout.ForEachLine([&](const char* s, const char* e) {
        const float width = layout.LineWidth(s, e);
        float x = topLeft.x;
        if (text.alignment == TextAlignment::Center) x += (rect.width - width) / 2;
        if (text.alignment == TextAlignment::Right) x += rect.width - width;
        // Whole pixels keep the glyphs crisp, while y itself keeps its fraction so rounding does
        // not add up over the lines.
        list_->AddText(layout.font(), layout.pixels(), ImVec2(std::round(x), std::round(y)), color, s, e);
        y += layout.pixels();
    });
}

void WidgetRenderer::DrawProgressBar(const ProgressBar& bar, const Rect& rect) {
    list_->AddRectFilled(Im(TopLeft(rect)), Im(BottomRight(rect)), ToU32(bar.backgroundColor));
    const Rect fill{rect.x, rect.y, rect.width * bar.value(), rect.height};
    if (fill.width > 0) list_->AddRectFilled(Im(TopLeft(fill)), Im(BottomRight(fill)), ToU32(bar.fillColor));
}

// The track takes 35% of the height, centred: a slider 40 high has a 14-pixel track starting 13
// up, with ends rounded by 7, and a handle of radius 20 centred where the fill ends.
void WidgetRenderer::DrawSlider(const Slider& slider, const Rect& rect) {
    const float alpha = slider.interactable ? 1.0f : kDisabledAlpha;
    auto faded = [alpha](Color c) { return ToU32(Color(c.r, c.g, c.b, c.a * alpha)); };
    const float trackHeight = rect.height * 0.35f;
    const Rect track{rect.x, rect.y + (rect.height - trackHeight) / 2, rect.width, trackHeight};
    const float rounding = trackHeight / 2;
    list_->AddRectFilled(Im(TopLeft(track)), Im(BottomRight(track)), faded(kTrackColor), rounding);
    const float t = slider.normalizedValue();
    const Rect fill{track.x, track.y, track.width * t, track.height};
    if (fill.width > 0)
        list_->AddRectFilled(Im(TopLeft(fill)), Im(BottomRight(fill)), faded(kFillColor), rounding);
    const Vec2 handle(track.x + track.width * t, screen_.y - (rect.y + rect.height / 2));
    list_->AddCircleFilled(Im(handle), rect.height / 2, faded(kHandleColor), 24);
}
