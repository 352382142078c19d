#include "host/desktop/DesktopClient.h"

#include <SDL.h>

#include <cstdlib>

#include "host/desktop/ClientLoop.h"
#include "host/desktop/DisplayCheck.h"
#include "platform/engine/Log.h"

int RunDesktop(const LaunchOptions& options, App& app) {
    // Checked before SDL starts: its off-screen fallback prints its own errors on the way.
    if (!DisplayCheck::ServerNamed(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"))) return kNoDisplay;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return kNoDisplay;
    if (DisplayCheck::DrawsNowhere(SDL_GetCurrentVideoDriver())) {
        SDL_Quit();
        return kNoDisplay;
    }
    int rc = kNoDisplay;
    {
        ClientLoop client(options, app);
        if (client.error().empty())
            rc = client.Run();
        else
            Log::Warning("sniper: " + client.error());
    }
    SDL_Quit();
    return rc;
}
