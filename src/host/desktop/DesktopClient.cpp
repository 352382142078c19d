#include "host/desktop/DesktopClient.h"

#include <SDL.h>
#include <malloc.h>

#include <cstdlib>
#include <string>

#include "host/desktop/ClientLoop.h"
#include "host/desktop/DisplayCheck.h"
#include "host/headless/LaunchOptions.h"
#include "platform/engine/Log.h"

int RunDesktop(const LaunchOptions& options, App& app) {
    // Checked before SDL starts: its off-screen fallback prints its own errors on the way.
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!DisplayCheck::ServerNamed(display, wayland)) return kNoDisplay;
    // A driver the player chose stays chosen.
    const char* drivers = DisplayCheck::DriversFor(display, wayland);
    if (drivers && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return kNoDisplay;
    if (DisplayCheck::DrawsNowhere(SDL_GetCurrentVideoDriver())) {
        SDL_Quit();
        return kNoDisplay;
    }
    // The software GL driver allocates and frees its vertex buffers at every draw; with the
    // C library's default thresholds the heap is handed back to the system and faulted in
    // again each frame, a quarter of the main thread with a crowd on screen. Keep it.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    int rc = kNoDisplay;
    {
        ClientLoop client(options, app);
        if (client.error().empty()) {
            rc = client.Run();
        } else {
            Log::Warning("sniper: " + client.error());
            // Started from the desktop, the player has no console to read: tell him here.
            if (!options.HeadlessAskedFor()) {
                const std::string text = "The game's window cannot open: " + client.error() +
                                         ".\n\nThe game needs OpenGL 3.3 on this display.";
                SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Ridgeline Sniper", text.c_str(), nullptr);
            }
        }
    }
    SDL_Quit();
    return rc;
}
