#include "host/desktop/AdOverlayView.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/desktop/UiFonts.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ui/RectLayout.h"

namespace {
// The top edge lies y + height above the bottom, so on a screen 720 high, y 10 and height 50 give
// 660 from the top.
ImVec2 TopLeft(const Rect& r, Vec2 screen) { return ImVec2(r.x, screen.y - (r.y + r.height)); }
ImVec2 BottomRight(const Rect& r, Vec2 screen) { return ImVec2(r.x + r.width, screen.y - r.y); }

// Text centred on a point given in ImGui's top-down pixels.
void CentredText(ImDrawList& list, const UiFonts& fonts, float pixels, ImVec2 centre, ImU32 color,
                 const char* text) {
    ImFont* font = fonts.For(pixels);
    const ImVec2 size = font->CalcTextSizeA(pixels, FLT_MAX, 0, text);
    // Rounding puts the text on whole pixels, which keeps the glyphs from blurring.
    list.AddText(font, pixels, ImVec2(std::round(centre.x - size.x / 2), std::round(centre.y - size.y / 2)),
                 color, text);
}

constexpr ImU32 kBannerFill = IM_COL32(250, 250, 245, 255);
constexpr ImU32 kBannerEdge = IM_COL32(60, 120, 200, 255);
constexpr ImU32 kInk = IM_COL32(30, 30, 40, 255);
constexpr ImU32 kCurtain = IM_COL32(12, 14, 20, 250);
constexpr ImU32 kButtonFill = IM_COL32(240, 240, 240, 230);
constexpr float kButtonSize = 56;  // reference pixels

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Banners are laid out once a frame and read by presses in between, like the widgets.
std::vector<Rect>& Placed() {
    static std::vector<Rect> placed;
    return placed;
}

// A banner of `w` x `h` pixels at one of the screen's corners or edge centres
// (0..2 across, 0..1 up).
Rect At(int across, int up, float w, float h, Vec2 screen) {
    return Rect{(screen.x - w) * static_cast<float>(across) / 2, (screen.y - h) * static_cast<float>(up), w,
                h};
}

bool Clear(const Rect& r, const std::vector<Rect>& mustSee, const std::vector<Rect>& placed) {
    return std::none_of(mustSee.begin(), mustSee.end(), [&](const Rect& m) { return Overlap(r, m); }) &&
           std::none_of(placed.begin(), placed.end(), [&](const Rect& m) { return Overlap(r, m); });
}
}  // namespace

void AdOverlayView::PlaceBanners(Vec2 screenSize, const std::vector<Rect>& mustSee) {
    std::vector<Rect>& placed = Placed();
    placed.clear();
    // Top centre, top corners, bottom corners, bottom centre.
    constexpr int kPlaces[][2] = {{1, 1}, {0, 1}, {2, 1}, {0, 0}, {2, 0}, {1, 0}};
    for (const AdOverlay::Banner& b : AdOverlay::Banners()) {
        const Rect anchor =
            BannerRect(Vec2(b.size.width, b.size.height), static_cast<int>(b.position), screenSize);
        Rect chosen{};
        if (Clear(anchor, mustSee, placed)) chosen = anchor;
        for (float share : {1.0f, 0.75f, 0.5f}) {
            if (chosen.width > 0) break;
            for (const auto& p : kPlaces) {
                const Rect r = At(p[0], p[1], anchor.width * share, anchor.height * share, screenSize);
                if (!Clear(r, mustSee, placed)) continue;
                chosen = r;
                break;
            }
        }
        placed.push_back(chosen);  // empty: not drawn
    }
}

const std::vector<Rect>& AdOverlayView::PlacedBanners() { return Placed(); }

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
    const float scale = RectLayout::DialogScale(screenSize);
    const float size = kButtonSize * scale, margin = 24 * scale;
    // Skip is a wide button with a word; close is a round X.
    const float width = video ? 2 * size : size;
    return Rect{screenSize.x - width - margin, screenSize.y - size - margin, width, size};
}

void AdOverlayView::Draw(ImDrawList& list, Vec2 screenSize) {
    // Banners go first, so a full-screen ad's curtain is painted over them.
    DrawBanners(list, screenSize);
    DrawFullScreen(list, screenSize);
}

void AdOverlayView::DrawBanners(ImDrawList& list, Vec2 screenSize) {
    const float scale = RectLayout::CanvasScale(screenSize);
    for (const Rect& r : Placed()) {
        if (r.width <= 0) continue;
        const float share = std::min(1.0f, r.height / (50 * scale));
        list.AddRectFilled(TopLeft(r, screenSize), BottomRight(r, screenSize), kBannerFill);
        list.AddRect(TopLeft(r, screenSize), BottomRight(r, screenSize), kBannerEdge, 0, 0, 2 * scale);
        const ImVec2 centre(r.x + r.width / 2, screenSize.y - (r.y + r.height / 2));
        CentredText(list, fonts_, 20 * scale * share, centre, kInk, "Advertisement");
    }
}

void AdOverlayView::DrawFullScreen(ImDrawList& list, Vec2 screenSize) {
    const AdOverlay::FullScreen* ad = AdOverlay::Current();
    if (!ad) return;
    const float scale = RectLayout::DialogScale(screenSize);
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

void AdOverlayView::CloseCurrent() {
    const AdOverlay::FullScreen* ad = AdOverlay::Current();
    if (!ad) return;
    if (ad->kind == AdOverlay::Kind::Interstitial)
        AdOverlay::CloseInterstitial();
    else
        AdOverlay::SkipVideo();
}

bool AdOverlayView::Handle(const SDL_Event& event, Vec2 screenSize, float pointScale) {
    if (!AdOverlay::Current()) return false;
    switch (event.type) {
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) CloseCurrent();
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A:
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_BACK:
                case SDL_CONTROLLER_BUTTON_START:
                    CloseCurrent();
                    break;
                default:
                    break;
            }
            return true;
        case SDL_MOUSEBUTTONDOWN:
            Press(Vec2(static_cast<float>(event.button.x) * pointScale,
                       screenSize.y - static_cast<float>(event.button.y) * pointScale),
                  screenSize);
            return true;
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            return true;
        default:
            return false;
    }
}

bool AdOverlayView::Press(Vec2 point, Vec2 screenSize) {
    const AdOverlay::FullScreen* ad = AdOverlay::Current();
    if (!ad) {
        const std::vector<Rect>& placed = Placed();
        return std::any_of(placed.begin(), placed.end(), [&](const Rect& r) { return r.Contains(point); });
    }
    if (ButtonRect(ad->kind == AdOverlay::Kind::RewardedVideo, screenSize).Contains(point)) CloseCurrent();
    return true;
}
