#pragma once
#include <functional>
#include <string>

// App services the game reaches through the platform: open a link, the share sheet,
// quit, and the app's package identifier. The host picks the mode; the desktop client
// may install handlers for links and sharing (SDL_OpenURL, a share dialog). Mode and
// handlers belong to the current engine: a new engine starts headless with none.
class Services {
public:
    enum class Mode { Headless, Desktop };
    // Returns whether the link was handed on.
    using LinkHandler = std::function<bool(const std::string& link)>;
    using ShareHandler = std::function<void(const std::string& title, const std::string& text)>;
    using OptionsHandler = std::function<void()>;

    static void SetMode(Mode mode);
    static Mode GetMode();
    // An empty handler restores the default (xdg-open for links, a log line for sharing).
    static void SetLinkHandler(LinkHandler handler);
    static void SetShareHandler(ShareHandler handler);
    // The desktop client's options window; empty restores the default (a log line).
    static void SetOptionsHandler(OptionsHandler handler);

    // Only http:// and https:// links without control characters or spaces are opened;
    // anything else is refused with a warning. Headless: logs "Open link: <link>".
    static bool OpenURL(const std::string& link);
    // Headless (or with no handler installed): logs "Share: <title>: <text>".
    static void Share(const std::string& title, const std::string& text);
    // Opens the desktop options window. Headless (or with no handler): logs "Options: ...".
    static void OpenOptions();
    // Makes saved preferences durable and ends the frame loop after this frame.
    static void Quit();
    // settings.json "packageId".
    static std::string PackageIdentifier();

    static bool IsWebLink(const std::string& link);
};
