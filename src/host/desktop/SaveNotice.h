#pragma once
#include "platform/math/MathTypes.h"

class UiFonts;
struct ImDrawList;

// A small notice at the bottom of the window while the game cannot save (a read-only or
// full data folder, a file the disk will not read): the log line alone goes unseen in play.
class SaveNotice {
public:
    static constexpr const char* kText = "Progress is not being saved - see the log";

    explicit SaveNotice(const UiFonts& fonts) : fonts_(fonts) {}

    // Screen points are pixels from the bottom-left corner.
    void Draw(ImDrawList& list, Vec2 screenSize);
    // Where the notice sits, in screen pixels: bottom centre, clear of the corner banners.
    static Rect BoxRect(Vec2 screenSize);

private:
    const UiFonts& fonts_;
};
