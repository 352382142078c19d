#include "host/desktop/DesktopClient.h"

#include <SDL.h>

#include "host/desktop/ClientLoop.h"
#include "platform/engine/Log.h"

int RunDesktop(const LaunchOptions& options, App& app) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return kNoDisplay;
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
