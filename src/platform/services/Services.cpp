/*
 * Routes the game's requests to a host handler, the system opener or a log line, by the mode and
 * handlers kept in one State per engine. OpenURL() checks the link before it looks at the mode, so
 * a bad link is refused headless too. Options and sharing need both Desktop mode and a handler,
 * otherwise they only log. Quit() ignores the mode: it saves preferences first, then asks the
 * engine to stop.
 */
#include "platform/services/Services.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Preferences.h"
#include "platform/services/LinkLauncher.h"
#include "platform/services/Settings.h"

namespace {
struct State final : EngineService {
    Services::Mode mode = Services::Mode::Headless;
    Services::LinkHandler linkHandler;
    Services::ShareHandler shareHandler;
    Services::OptionsHandler optionsHandler;
};

State& Current() { return Engine::Get().Service<State>(); }

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

void Services::SetMode(Mode mode) { Current().mode = mode; }
Services::Mode Services::GetMode() { return Current().mode; }
void Services::SetLinkHandler(LinkHandler handler) { Current().linkHandler = std::move(handler); }
void Services::SetShareHandler(ShareHandler handler) { Current().shareHandler = std::move(handler); }
void Services::SetOptionsHandler(OptionsHandler handler) { Current().optionsHandler = std::move(handler); }

void Services::OpenOptions() {
    if (Current().mode == Mode::Desktop && Current().optionsHandler) {
        Current().optionsHandler();
        return;
    }
    Log::Info("Options: mouse, keys, volumes and the window are set in the desktop client");
}

bool Services::IsWebLink(const std::string& link) {
    // Whitespace and control characters have no place in a link and could smuggle a second
    // argument or a terminal escape into whatever opens it.
    bool clean = std::none_of(link.begin(), link.end(), [](char ch) {
        // Plain char may be signed: without the cast a UTF-8 byte such as 0xC3 could become -61,
        // pass the <= 0x20 test and count as a control character.
        auto u = static_cast<unsigned char>(ch);
        return u <= 0x20 || u == 0x7f;
    });
    bool web =
        (StartsWith(link, "http://") && link.size() > 7) || (StartsWith(link, "https://") && link.size() > 8);
    return clean && web;
}

bool Services::OpenURL(const std::string& link) {
    if (!IsWebLink(link)) {
        Log::Warning("Refused to open link '" + link + "': only http:// and https:// links are opened.");
        return false;
    }
    State& s = Current();
    if (s.mode == Mode::Headless) {
        Log::Info("Open link: " + link);
        return true;
    }
    // The handler's answer is final: when it returns false, LinkLauncher is not tried.
    if (s.linkHandler) return s.linkHandler(link);
    return LinkLauncher::Launch(link);
}

void Services::Share(const std::string& title, const std::string& text) {
    State& s = Current();
    if (s.mode == Mode::Desktop && s.shareHandler) {
        s.shareHandler(title, text);
        return;
    }
    Log::Info("Share: " + title + ": " + text);
}

void Services::Quit() {
    PreferenceStore& store = Preferences::Store();
    // Flush before taking the warnings: a failed save queues its own, which would otherwise go
    // unlogged.
    store.Flush();
    for (const std::string& w : store.TakeWarnings()) Log::Warning(w);
    if (Engine::HasCurrent()) Engine::Get().RequestQuit();
}

std::string Services::PackageIdentifier() { return Settings::String("packageId"); }
