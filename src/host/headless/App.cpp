/*
 * Takes the game from launch options to a finished run and turns failures into exit codes. Boot
 * opens the content, engine, settings and preferences and then loads the boot scene; RunHeadless
 * needs that to have succeeded, because it uses the engine directly. Saves go through store_,
 * which Preferences reaches by pointer and which is flushed at frame ends, after a run and on
 * destruction. reading_ follows what is being read, so Guarded can name it when JSON handling
 * throws.
 */
#include "host/headless/App.h"

#include <chrono>
#include <cstdio>

#include "ai/AITrace.h"
#include "host/headless/AutoplayBot.h"
#include "host/headless/ExitCodes.h"
#include "host/headless/FrameStats.h"
#include "host/headless/HeadlessRunner.h"
#include "host/headless/ScriptRunner.h"
#include "platform/content/ValidationRecord.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/prefs/Preferences.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/services/SettingsFile.h"

namespace {

void PrintError(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

// Folds the upper half of the tick count into the lower before cutting it to 32 bits, so both
// halves affect the seed.
uint32_t ClockSeed() {
    auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<uint32_t>(ticks ^ (ticks >> 32));
}

}  // namespace

App::App() = default;

// Saves what is left, then withdraws the pointer Preferences was given before store_ dies. Guarded
// empties store_ after a JSON error, and then nothing is written here.
App::~App() {
    if (store_) {
        Flush();
        Preferences::Install(nullptr);
    }
}

// Tries the folder given in the options, then content in the working directory, then two places
// relative to the executable, and last a path fixed at build time. For an executable in /usr/bin
// the two are /usr/bin/content and /usr/share/sniper, and each counts if it holds settings.json.
// The result may not exist; CheckContentDirExists reports that.
std::filesystem::path App::ContentDir(const LaunchOptions& options) {
    namespace fs = std::filesystem;
    if (options.content) return *options.content;
    std::error_code ec;
    if (fs::is_directory("content", ec)) return "content";
    // An installed game: bin/sniper beside content/, or under PREFIX with share/sniper.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path bin = exe.parent_path();
        for (const fs::path& dir : {bin / "content", bin.parent_path() / "share" / "sniper"})
            if (fs::is_regular_file(dir / "settings.json", ec)) return dir;
    }
    return SNIPER_SOURCE_CONTENT;
}

// A missing folder that the user named is a usage error, any other a content error. Callers test
// the result as a condition, which relies on kExitOk being 0.
int App::CheckContentDirExists(const LaunchOptions& options, const std::filesystem::path& dir) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return kExitOk;
    if (options.content) {
        const char* flag = options.checkContent ? "--check-content" : "--content";
        PrintError(std::string("sniper: ") + flag + " " + dir.string() + ": no such folder");
        return kExitUsage;
    }
    PrintError("sniper: no content folder: " + dir.string() +
               " does not exist (give one with --content DIR)");
    return kExitContentError;
}

// An empty list means no errors were found. If Open fails, its error is returned alone and
// settings stays unfilled. The settings are read even without checkAll, because Open installs them
// afterwards.
std::vector<std::string> App::Validate(ContentFolder& content, const std::filesystem::path& dir,
                                       nlohmann::json& settings, bool checkAll) {
    std::string error;
    if (!content.Open(dir, error)) return {error};
    std::vector<std::string> errors;
    if (checkAll) errors = content.CheckAll();
    std::vector<std::string> settingsErrors = SettingsFile::Read(content, settings);
    errors.insert(errors.end(), settingsErrors.begin(), settingsErrors.end());
    return errors;
}

// Works without an engine or preferences and catches JSON errors itself, so a check leaves the
// saves alone.
int App::CheckContent(const LaunchOptions& options) {
    const std::filesystem::path dir = ContentDir(options);
    if (int rc = CheckContentDirExists(options, dir)) return rc;
    ContentFolder content;
    nlohmann::json settings;
    std::vector<std::string> errors;
    try {
        errors = Validate(content, dir, settings, true);
    } catch (const nlohmann::json::exception& e) {
        return EscapedJsonError("the content folder " + dir.string(), e);
    }
    for (const std::string& e : errors) PrintError(e);
    // The lines name files by the folder's own name; this one says where that folder is.
    if (!errors.empty()) {
        PrintError("sniper: " + std::to_string(errors.size()) + " content error" +
                   (errors.size() == 1 ? "" : "s") + " in " +
                   std::filesystem::absolute(dir).lexically_normal().string());
        return kExitContentError;
    }
    std::printf("Content OK: %s\n", dir.string().c_str());
    return kExitOk;
}

int App::Boot(const LaunchOptions& options) {
    if (int rc = Open(options)) return rc;
    return StartBootScene();
}

int App::Open(const LaunchOptions& options) {
    // The script is parsed whole before anything runs, so a typo costs no boot.
    if (options.script) {
        reading_ = "the script " + options.script->string();
        Script script;
        std::string error;
        if (!Script::Load(*options.script, script, error)) {
            PrintError("sniper: " + error);
            return kExitUsage;
        }
        script_ = std::move(script);
    }
    const std::filesystem::path dir = ContentDir(options);
    if (int rc = CheckContentDirExists(options, dir)) return rc;
    reading_ = "the content folder " + dir.string();
    nlohmann::json settings;
    // A folder this build has already found clean, byte for byte, is not checked again.
    const ValidationRecord record(DataDir(options) / ValidationRecord::kFileName);
    // Taken before the check and stored unchanged after it, so a file edited in between gives
    // another key at the next start and the folder is checked again.
    const std::string contentKey = ValidationRecord::KeyOf(dir);
    const bool vouched = record.Vouches(contentKey);
    std::vector<std::string> errors = Validate(content_, dir, settings, !vouched);
    if (!errors.empty()) {
        for (const std::string& e : errors) PrintError(e);
        PrintError("sniper: the content in " + std::filesystem::absolute(dir).lexically_normal().string() +
                   " has errors: fix them and start again");
        return kExitContentError;
    }
    // The engine first: the settings, the random source, the services' mode and the
    // preference store are its own.
    engine_ = std::make_unique<Engine>();
    Settings::Install(std::move(settings));
    // Kept as a member because RunAutoplay passes it on to the bot.
    seed_ = options.seed ? *options.seed : ClockSeed();
    Random::Seed(seed_);
    Services::SetMode(Services::Mode::Headless);
    if (int rc = OpenPreferences(options)) return rc;
    // Comes after OpenPreferences, so a start refused because the data folder is busy leaves no
    // record there.
    if (!vouched) record.Keep(contentKey);  // not kept: the next start checks again
    // From here on scenes, settings and the saved texts in prefs.json are read as play goes.
    reading_ = "the content in " + dir.string() + " or the saves in " + store_->DataDir().string();
    engine_->SetContent(&content_);
    engine_->routines.SetTrace(options.traceRoutines);
    engine_->Service<AITrace>().on = options.traceAi;
    // The hook captures this, so the App has to stay alive and in place while the engine runs
    // frames.
    engine_->AddEndOfFrameHook([this] { FlushAtFrameEnd(); });
    return kExitOk;
}

std::filesystem::path App::DataDir(const LaunchOptions& options) {
    return options.dataDir ? *options.dataDir : PreferenceStore::DefaultDataDir();
}

// Takes the lock before opening the store, so a busy folder is refused before its saves are read.
// When locking is unavailable, the start goes on with a warning.
int App::OpenPreferences(const LaunchOptions& options) {
    const std::filesystem::path dir = DataDir(options);
    // Two copies saving into one folder would each write their own progress over the other's.
    const DataFolderLock::Result lock = dataLock_.Acquire(dir);
    if (lock.kind == DataFolderLock::Result::Busy) {
        PrintError("sniper: " + lock.problem + "; close it first (or give another --data-dir)");
        return kExitDataFolderBusy;
    }
    if (lock.kind == DataFolderLock::Result::Unavailable) {
        Log::Warning("The data folder cannot be locked (" + lock.problem +
                     "); a second copy of the game would not be stopped.");
    }
    reading_ = "the saved preferences in " + dir.string();
    store_ = PreferenceStore::Open(dir);
    // This points into store_, so it has to be withdrawn before store_ is emptied or destroyed, as
    // Guarded and the destructor do.
    Preferences::Install(&*store_);
    LogPreferenceWarnings();
    return kExitOk;
}

void App::LogPreferenceWarnings() {
    for (const std::string& w : store_->TakeWarnings()) Log::Warning(w);
}

// Writes changes at the end of the frame that made them. While the store is failing, attempts are
// at least 250 ms apart, about every 15th frame at 60 frames a second, instead of one per frame.
void App::FlushAtFrameEnd() {
    if (!store_ || !store_->Dirty()) return;
    const auto now = std::chrono::steady_clock::now();
    if (store_->Failing() && now < nextRetry_) return;
    Flush();
    constexpr auto kRetryGap = std::chrono::milliseconds(250);
    nextRetry_ = now + kRetryGap;
}

void App::Flush() {
    if (!store_) return;
    store_->Flush();
    LogPreferenceWarnings();
}

// Passes the body's exit code through and turns a JSON exception into kExitInternalError; other
// exceptions travel on to the caller.
int App::Guarded(const std::function<int()>& body) {
    try {
        return body();
    } catch (const nlohmann::json::exception& e) {
        // Drop the store unflushed so neither the destructor nor a frame hook writes it.
        Preferences::Install(nullptr);
        store_.reset();
        return EscapedJsonError(reading_, e);
    }
}

int App::EscapedJsonError(const std::string& reading, const std::exception& e) {
    PrintError("sniper: internal error while reading " + (reading.empty() ? "the game's data" : reading) +
               ": " + e.what() + "; nothing was saved over your progress");
    return kExitInternalError;
}

int App::StartBootScene() {
    const std::string boot = Settings::String("bootScene");
    if (!engine_->LoadScene(boot)) {
        PrintError(content_.Label(SettingsFile::kFileName) + ": field \"bootScene\": no scene is named \"" +
                   boot + "\"");
        return kExitContentError;
    }
    return kExitOk;
}

// Autoplay takes precedence: with it set, a script that Open has loaded is not run. An optional
// left empty becomes a null pointer, which leaves the script or the statistics out of the run.
int App::RunHeadless(const LaunchOptions& options) {
    if (options.autoplay) return RunAutoplay(options);
    std::optional<ScriptRunner> runner;
    if (script_) runner.emplace(*script_, *engine_);
    std::optional<FrameStats> stats;
    if (options.stats) stats.emplace();
    HeadlessRunner::Result result = HeadlessRunner::Run(
        *engine_, options.FrameLimit(), runner ? &*runner : nullptr, nullptr, stats ? &*stats : nullptr);
    if (!result.message.empty()) PrintError(result.message);
    if (stats) std::printf("%s\n", stats->Report().c_str());
    Flush();
    return result.exitCode;
}

int App::RunAutoplay(const LaunchOptions& options) {
    // A report that cannot be written is found out before the run, not after hours of it.
    if (options.autoplayReport) {
        // Made absolute first because a bare name such as report.json has an empty parent;
        // afterwards its parent is the working directory.
        const std::filesystem::path folder = std::filesystem::absolute(*options.autoplayReport).parent_path();
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            PrintError("sniper: --autoplay-report " + options.autoplayReport->string() + ": no such folder " +
                       folder.string());
            return kExitUsage;
        }
    }
    AutoplayBot bot(AutoplayBot::FromOptions(options, seed_), *engine_);
    std::optional<FrameStats> stats;
    if (options.stats) stats.emplace();
    HeadlessRunner::Result result =
        HeadlessRunner::Run(*engine_, options.FrameLimit(), nullptr, &bot, stats ? &*stats : nullptr);
    if (stats) std::printf("%s\n", stats->Report().c_str());
    const std::string why = engine_->QuitRequested()
                                ? "the game quit"
                                : "the frame limit came after " + std::to_string(result.frames) + " frames";
    // The exit code comes from the bot here, not from the runner's result.
    const int rc = bot.Finish(options.autoplayReport, why);
    Flush();
    return rc;
}
