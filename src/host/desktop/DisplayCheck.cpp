/*
 * Decides from the strings it is handed and neither reads the environment nor calls SDL, so the
 * first two checks can run before SDL starts.
 */
#include "host/desktop/DisplayCheck.h"

#include <cstring>

namespace {
// A variable that is present but empty counts as unset.
bool Set(const char* value) { return value && *value; }
}  // namespace

bool DisplayCheck::ServerNamed(const char* display, const char* waylandDisplay) {
#if defined(__unix__) && !defined(__APPLE__)
    return Set(display) || Set(waylandDisplay);
#else
    (void)display;
    (void)waylandDisplay;
    return true;
#endif
}

const char* DisplayCheck::DriversFor(const char* display, const char* waylandDisplay) {
#if defined(__unix__) && !defined(__APPLE__)
    // SDL tries the listed drivers in order, so x11 is the second choice when both servers are
    // named.
    if (Set(waylandDisplay)) return Set(display) ? "wayland,x11" : "wayland";
    if (Set(display)) return "x11";
#else
    (void)display;
    (void)waylandDisplay;
#endif
    return nullptr;
}

bool DisplayCheck::DrawsNowhere(const char* videoDriver) {
    if (!videoDriver) return true;
    return std::strcmp(videoDriver, "offscreen") == 0 || std::strcmp(videoDriver, "dummy") == 0;
}
