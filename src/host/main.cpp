// sniper: the game's entry point. Parses the command line, boots the app, then runs it
// in a window when the desktop client is built and a display is there; headless when
// asked, or when a run for tools (frames, seconds, script, autoplay) finds no display.
#include <cstdio>

#include "host/headless/App.h"
#include "host/headless/CommandLine.h"
#include "host/headless/CrashLog.h"
#include "host/headless/ExitCodes.h"
#include "host/headless/LogFile.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Preferences.h"
#include "platform/services/Services.h"
#ifdef SNIPER_HAS_WINDOW
#include "host/desktop/DesktopClient.h"
#endif

namespace {

int Play(const LaunchOptions& options, App& app, LogFile& log) {
    if (int rc = app.Boot(options)) return rc;
    // Only now is the data folder ours (a second copy is refused before it touches the logs).
    if (!Preferences::Store().DataDir().empty() && log.Open(Preferences::Store().DataDir()))
        CrashLog::SetLogFd(log.fd());
    if (!options.headless) {
#ifdef SNIPER_HAS_WINDOW
        Services::SetMode(Services::Mode::Desktop);
        int rc = RunDesktop(options, app);
        if (rc != kNoDisplay) return rc;
        Services::SetMode(Services::Mode::Headless);
#endif
        // A player who started the game and sees nothing would wait for ever.
        if (!options.HeadlessAskedFor()) {
            std::fprintf(stderr,
                         "sniper: no display to open the game's window on (or no OpenGL 3.3 there); "
                         "use --headless to run without one\n");
            return kExitNoDisplay;
        }
        // Runs for tests and tools read every line.
        log.SetQuiet(false);
        Log::Info("No display available: running headless.");
    }
    return app.RunHeadless(options);
}

int Run(const LaunchOptions& options) {
    if (options.checkContent) return App::CheckContent(options);
    CrashLog::Install(-1);
    // A player's window keeps the console for problems; the log file has everything.
    // Headless runs (tests, tools) print every line but the whole save texts.
    LogFile log(!options.headless && !options.logConsole, options.logConsole);
    App app;
    return app.Guarded([&] { return Play(options, app, log); });
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine::Result cl = CommandLine::Parse(argc, argv);
    if (cl.exitCode) {
        std::FILE* out = *cl.exitCode == 0 ? stdout : stderr;
        std::fprintf(out, "%s%s", cl.output.c_str(), cl.output.ends_with('\n') ? "" : "\n");
        return *cl.exitCode;
    }
    return Run(cl.options);
}
