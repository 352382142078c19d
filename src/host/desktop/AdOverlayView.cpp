#include "host/desktop/AdOverlayView.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/desktop/UiFonts.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ui/RectLayout.h"

namespace {
ImVec2 TopLeft(const Rect& r, Vec2 screen) { return ImVec2(r.x, screen.y - (r.y + r.height)); }
ImVec2 BottomRight(const Rect& r, Vec2 screen) { return ImVec2(r.x + r.width, screen.y - r.y); }

// Text centred on a point given in ImGui's top-down pixels.
void CentredText(ImDrawList& list, const UiFonts& fonts, float pixels, ImVec2 centre, ImU32 color,
                 const char* text) {
    ImFont* font = fonts.For(pixels);
    const ImVec2 size = font->CalcTextSizeA(pixels, FLT_MAX, 0, text);
    list.AddText(font, pixels, ImVec2(std::round(centre.x - size.x / 2), std::round(centre.y - size.y / 2)),
                 color, text);
}

constexpr ImU32 kBannerFill = IM_COL32(250, 250, 245, 255);
constexpr ImU32 kBannerEdge = IM_COL32(60, 120, 200, 255);
constexpr ImU32 kInk = IM_COL32(30, 30, 40, 255);
constexpr ImU32 kCurtain = IM_COL32(12, 14, 20, 250);
constexpr ImU32 kButtonFill = IM_COL32(240, 240, 240, 230);
constexpr float kButtonSize = 56;  // reference pixels
}  // namespace

Rect AdOverlayView::BannerRect(Vec2 size, int position, Vec2 screenSize) {
    const float scale = RectLayout::CanvasScale(screenSize);
    const Rect r =
        AdOverlay::BannerRect(AdSize{static_cast<int>(size.x), static_cast<int>(size.y)},
                              static_cast<AdPosition>(position), RectLayout::CanvasSize(screenSize));
    return Rect{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

float AdOverlayView::LeftColumnWidth(Vec2 screenSize) {
    float width = 0;
    for (const AdOverlay::Banner& b : AdOverlay::Banners()) {
        if (b.position == AdPosition::Top) continue;
        const Rect r =
            BannerRect(Vec2(b.size.width, b.size.height), static_cast<int>(b.position), screenSize);
        width = std::max(width, r.x + r.width);
    }
    return width;
}

Rect AdOverlayView::ButtonRect(bool video, Vec2 screenSize) {
    const float scale = RectLayout::CanvasScale(screenSize);
    const float size = kButtonSize * scale, margin = 24 * scale;
    // Skip is a wide button with a word; close is a round X.
    const float width = video ? 2 * size : size;
    return Rect{screenSize.x - width - margin, screenSize.y - size - margin, width, size};
}

void AdOverlayView::Draw(ImDrawList& list, Vec2 screenSize) {
    DrawBanners(list, screenSize);
    DrawFullScreen(list, screenSize);
}

void AdOverlayView::DrawBanners(ImDrawList& list, Vec2 screenSize) {
    const float scale = RectLayout::CanvasScale(screenSize);
    for (const AdOverlay::Banner& b : AdOverlay::Banners()) {
        const Rect r =
            BannerRect(Vec2(b.size.width, b.size.height), static_cast<int>(b.position), screenSize);
        list.AddRectFilled(TopLeft(r, screenSize), BottomRight(r, screenSize), kBannerFill);
        list.AddRect(TopLeft(r, screenSize), BottomRight(r, screenSize), kBannerEdge, 0, 0, 2 * scale);
        const ImVec2 centre(r.x + r.width / 2, screenSize.y - (r.y + r.height / 2));
        CentredText(list, fonts_, 20 * scale, centre, kInk, "Advertisement");
    }
}

void AdOverlayView::DrawFullScreen(ImDrawList& list, Vec2 screenSize) {
    const AdOverlay::FullScreen* ad = AdOverlay::Current();
    if (!ad) return;
    const float scale = RectLayout::CanvasScale(screenSize);
    list.AddRectFilled(ImVec2(0, 0), ImVec2(screenSize.x, screenSize.y), kCurtain);
    const ImVec2 centre(screenSize.x / 2, screenSize.y / 2);
    const bool video = ad->kind == AdOverlay::Kind::RewardedVideo;
    CentredText(list, fonts_, 56 * scale, ImVec2(centre.x, centre.y - 40 * scale), IM_COL32_WHITE,
                video ? "Rewarded video" : "Advertisement");
    char line[64];
    if (video)
        std::snprintf(line, sizeof line, "Reward in %d s", static_cast<int>(std::ceil(ad->Remaining())));
    else
        std::snprintf(line, sizeof line, "%s", ad->source.c_str());
    CentredText(list, fonts_, 32 * scale, ImVec2(centre.x, centre.y + 30 * scale),
                IM_COL32(200, 200, 210, 255), line);
    // A rewarded video that ran out has ended by itself: only an unfinished one shows skip.
    if (video && ad->Remaining() <= 0) return;
    const Rect b = ButtonRect(video, screenSize);
    const ImVec2 bc(b.x + b.width / 2, screenSize.y - (b.y + b.height / 2));
    if (video) {
        list.AddRectFilled(TopLeft(b, screenSize), BottomRight(b, screenSize), kButtonFill, 8 * scale);
        CentredText(list, fonts_, 26 * scale, bc, kInk, "Skip");
    } else {
        list.AddCircleFilled(bc, b.height / 2, kButtonFill, 32);
        CentredText(list, fonts_, 30 * scale, bc, kInk, "X");
    }
}

bool AdOverlayView::Press(Vec2 point, Vec2 screenSize) {
    const AdOverlay::FullScreen* ad = AdOverlay::Current();
    if (!ad) {
        for (const AdOverlay::Banner& b : AdOverlay::Banners())
            if (BannerRect(Vec2(b.size.width, b.size.height), static_cast<int>(b.position), screenSize)
                    .Contains(point))
                return true;
        return false;
    }
    if (ButtonRect(ad->kind == AdOverlay::Kind::RewardedVideo, screenSize).Contains(point)) {
        if (ad->kind == AdOverlay::Kind::Interstitial)
            AdOverlay::CloseInterstitial();
        else
            AdOverlay::SkipVideo();
    }
    return true;
}
