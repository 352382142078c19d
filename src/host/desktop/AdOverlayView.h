#pragma once
#include <SDL.h>

#include <vector>

#include "platform/math/MathTypes.h"

class UiFonts;
struct ImDrawList;

// Draws what the simulated ad networks have on screen (AdOverlay), over the widgets:
// banners at their anchor (320 x 50 strip or 300 x 250 rectangle, in reference pixels)
// unless that covers something the player must see, and a full-window interstitial with a close button or a
// rewarded video with its countdown and a skip button. While a full-screen ad is up it takes every press.
class AdOverlayView {
public:
    explicit AdOverlayView(const UiFonts& fonts) : fonts_(fonts) {}

    // Screen points are pixels from the bottom-left corner.
    // Places the banners for this frame clear of `mustSee` (controls and panels): at their
    // anchor when it is clear, else at the first clear corner or edge centre, at full size,
    // then three quarters, then half; a banner with no clear place is not drawn.
    static void PlaceBanners(Vec2 screenSize, const std::vector<Rect>& mustSee);
    // Where the banners went at the last PlaceBanners, in the order of AdOverlay::Banners().
    static const std::vector<Rect>& PlacedBanners();
    void Draw(ImDrawList& list, Vec2 screenSize);
    // A pointer press at `point` (banners where last placed): returns true when the ads took it (pressing
    // their buttons as needed), false when it belongs to the game.
    static bool Press(Vec2 point, Vec2 screenSize);
    // While a full-screen ad is up it has the player's input to itself: Escape, a
    // controller's B, Back, Start or A, or a click on its button ends it (a video closed
    // early pays nothing), and no other key, click, stick or button reaches the game.
    // Returns true when it took `event`; window events and controllers coming and going
    // are never taken. `pointScale` turns window points into drawable pixels.
    static bool Handle(const SDL_Event& event, Vec2 screenSize, float pointScale);

    // Where the full-screen ad's button (skip for a video, else close) sits, in screen pixels.
    static Rect ButtonRect(bool video, Vec2 screenSize);
    // Where a banner of `size` (reference pixels) at `position` sits, in screen pixels.
    static Rect BannerRect(Vec2 size, int position, Vec2 screenSize);
    // How far the banners shown at the screen's left edge reach into it, in screen pixels
    // (0 with none there): a window drawn beside them stays clear of them.
    static float LeftColumnWidth(Vec2 screenSize);

private:
    static void CloseCurrent();
    void DrawBanners(ImDrawList& list, Vec2 screenSize);
    void DrawFullScreen(ImDrawList& list, Vec2 screenSize);
    const UiFonts& fonts_;
};
