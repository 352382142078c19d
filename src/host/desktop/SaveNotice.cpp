/*
 * Draws a fixed line of text centred in a rounded box near the bottom of the screen. BoxRect
 * places the box in bottom-up screen points, and Draw flips it for ImGui.
 */
#include "host/desktop/SaveNotice.h"

#include <imgui.h>

#include <cmath>

#include "host/desktop/UiFonts.h"
#include "platform/ui/RectLayout.h"

namespace {
constexpr ImU32 kFill = IM_COL32(120, 20, 20, 215);
constexpr ImU32 kInk = IM_COL32(255, 240, 200, 255);
constexpr float kTextPixels = 20;  // reference pixels
}  // namespace

Rect SaveNotice::BoxRect(Vec2 screenSize) {
    const float scale = RectLayout::DialogScale(screenSize);
    // At scale 1 on an 800 pixel wide screen the box starts at x = 180, 8 pixels above the bottom
    // edge.
    const float width = 440 * scale, height = 36 * scale;
    return Rect{(screenSize.x - width) / 2, 8 * scale, width, height};
}

void SaveNotice::Draw(ImDrawList& list, Vec2 screenSize) {
    const float scale = RectLayout::DialogScale(screenSize);
    const Rect r = BoxRect(screenSize);
    // ImGui draws top-down; screen points count from the bottom.
    const ImVec2 topLeft(r.x, screenSize.y - (r.y + r.height));
    // On a 600 pixel high screen at scale 1 the box runs from y = 556 down to 592.
    const ImVec2 bottomRight(r.x + r.width, screenSize.y - r.y);
    list.AddRectFilled(topLeft, bottomRight, kFill, 6 * scale);
    const float pixels = kTextPixels * scale;
    ImFont* font = fonts_.For(pixels);
    // Measured at the same pixel size as it is drawn, or the centring would be off.
    const ImVec2 size = font->CalcTextSizeA(pixels, FLT_MAX, 0, kText);
    list.AddText(
        font, pixels,
        ImVec2(std::round(r.x + (r.width - size.x) / 2), std::round(topLeft.y + (r.height - size.y) / 2)),
        kInk, kText);
}
