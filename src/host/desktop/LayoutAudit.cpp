/*
 * Collects layout complaints in two passes, first over the buttons among the widget renderer's
 * targets, then over ImGui's own windows, both appending to one list. Each pass measures
 * rectangles against the screen and against the placed ad banners, with y counted from the bottom
 * edge. It reads what a drawn frame left behind, so targets, banners and ImGui windows should
 * belong to the same frame.
 */
#include "host/desktop/LayoutAudit.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "host/desktop/AdOverlayView.h"
#include "host/desktop/WidgetRenderer.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

namespace {
constexpr float kSlack = 1;  // pixels of rounding

// The slack forgives a pixel on each side: on a screen 100 wide, a rectangle from -1 to 101 still
// counts as inside, one starting at -2 does not.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}
// Here the slack works the other way, and rectangles must share more than a pixel on both axes.
// With a from 0 to 100, b starting at 99 does not overlap, b starting at 98 does.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width && a.y + kSlack < b.y + b.height &&
           b.y + kSlack < a.y + a.height;
}
// Recurses up to the root first, so a path reads from the top down, as in Canvas/Menu/Play.
std::string PathOf(const GameObject& go) {
    const Transform* parent = go.transform().parent();
    return parent ? PathOf(*parent->gameObject()) + "/" + go.name : go.name;
}
// The walk starts at the object's own transform, so an object counts as within itself.
bool IsWithin(const GameObject& object, const GameObject& ancestor) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (t->gameObject() == &ancestor) return true;
    return false;
}
}  // namespace

std::vector<std::string> LayoutAudit::Check(const WidgetRenderer& widgets, Vec2 screenSize) {
    std::vector<std::string> out;
    CheckButtons(widgets, screenSize, out);
    CheckImGuiWindows(screenSize, out);
    return out;
}

void LayoutAudit::CheckButtons(const WidgetRenderer& widgets, Vec2 screenSize,
                               std::vector<std::string>& out) {
    const Rect screen{0, 0, screenSize.x, screenSize.y};
    const auto& targets = widgets.targets();
    for (size_t i = 0; i < targets.size(); ++i) {
        const WidgetRenderer::Target& t = targets[i];
        if (!t.object->GetComponent<Button>()) continue;
        const std::string name = PathOf(*t.object);
        if (!Inside(t.rect, screen)) out.push_back("Layout: " + name + " is cut by the window's edge");
        // The centre stands for the whole button below: a widget over just one corner is not
        // reported.
        const Vec2 centre(t.rect.x + t.rect.width / 2, t.rect.y + t.rect.height / 2);
        bool behindBackdrop = false;
        // Later targets count as lying over earlier ones, so the search starts after the button.
        // Its own descendants, such as a label, are skipped.
        for (size_t j = i + 1; j < targets.size(); ++j) {
            const WidgetRenderer::Target& over = targets[j];
            if (IsWithin(*over.object, *t.object)) continue;
            // A modal window's backdrop covers what is behind it on purpose, and the window's
            // own widgets over the button are no more in the way than the backdrop.
            if (Inside(screen, over.rect)) {
                behindBackdrop = true;
                break;
            }
            if (over.rect.Contains(centre))
                out.push_back("Layout: " + name + " is covered by " + PathOf(*over.object));
        }
        // Nobody can press a button behind a modal window, so a banner may sit over it.
        if (behindBackdrop) continue;
        for (const Rect& banner : AdOverlayView::PlacedBanners())
            if (Overlap(t.rect, banner)) out.push_back("Layout: " + name + " is covered by an ad banner");
    }
}

void LayoutAudit::CheckImGuiWindows(Vec2 screenSize, std::vector<std::string>& out) {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    if (!context) return;
    for (const ImGuiWindow* w : context->Windows) {
        // ImGui keeps windows in this list after they stop being drawn, so Active picks out the
        // current ones.
        if (!w->Active || (w->Flags & (ImGuiWindowFlags_ChildWindow | ImGuiWindowFlags_Tooltip))) continue;
        // ImGui counts rows from the top; the banners' rectangles from the bottom.
        const Rect rect{w->Pos.x, screenSize.y - (w->Pos.y + w->Size.y), w->Size.x, w->Size.y};
        if (!Inside(rect, Rect{0, 0, screenSize.x, screenSize.y}))
            out.push_back(std::string("Layout: the ") + w->Name + " window does not fit the window");
        for (const Rect& banner : AdOverlayView::PlacedBanners())
            if (Overlap(rect, banner))
                out.push_back(std::string("Layout: the ") + w->Name + " window is covered by an ad banner");
    }
}
