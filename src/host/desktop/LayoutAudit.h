#pragma once
#include <string>
#include <vector>

#include "platform/math/MathTypes.h"

class WidgetRenderer;

// Looks over the frame just drawn for controls the player cannot use: a button cut by the
// window's edge, one covered by another widget (what a window with a full-screen backdrop
// lays over the screen aside: it is out of play behind it) or
// by an ad banner, and an ImGui window (the options) that does not fit the window. The
// screenshot run logs each as a "Layout: ..." warning, so a picture taken at any window
// size tells whether its controls fit.
class LayoutAudit {
public:
    // One line per problem, naming the control; empty when every control fits.
    static std::vector<std::string> Check(const WidgetRenderer& widgets, Vec2 screenSize);

private:
    static void CheckButtons(const WidgetRenderer& widgets, Vec2 screenSize, std::vector<std::string>& out);
    static void CheckImGuiWindows(Vec2 screenSize, std::vector<std::string>& out);
};
