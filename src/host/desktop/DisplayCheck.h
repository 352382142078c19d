#pragma once

// Whether a window opened here would be seen. Without a display server SDL falls back to
// an off-screen video driver and the game then draws to nowhere at full speed, so the
// client hands over to the headless runner instead.
class DisplayCheck {
public:
    // False when the environment names no display server (neither DISPLAY nor
    // WAYLAND_DISPLAY set and non-empty). Always true where windows need no server.
    static bool ServerNamed(const char* display, const char* waylandDisplay);
    // The SDL video drivers worth trying for the servers named ("wayland,x11", "x11"), so
    // SDL does not probe one that is not there (and print its errors); null leaves SDL
    // its own order.
    static const char* DriversFor(const char* display, const char* waylandDisplay);
    // True for SDL video drivers that show nothing ("offscreen", "dummy"); null is none.
    static bool DrawsNowhere(const char* videoDriver);
};
