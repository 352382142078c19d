/*
 * Turns sniper's arguments into a LaunchOptions, or into an exit code with a text to print. The
 * work has two passes: Declare registers the flags with CLI11, which sets plain switches straight
 * in the options and keeps values as raw text; Convert then checks the combinations and converts
 * each value that was given. A converter that rejects its text throws BadValue, which Parse turns
 * into exit code 2, the same as CLI11's own errors. Paths are not looked up on disk here. The
 * CLI11 app and the raw texts must stay alive from Declare to the end of Convert.
 */
#include "host/headless/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// ParseSeconds spells this bound out again in its message, so the two change together. At 60
// frames a second it makes 60,000,000,000 frames, more than a 32-bit count holds.
constexpr double kMaxSeconds = 1e9;
// Inclusive, for the width and the height alike; ParsePixels repeats the number in its message.
constexpr int kMaxPixels = 16384;
// Starts with a space because Parse appends it directly to the message.
constexpr const char* kHelpHint = " (see sniper --help)";
// Printed below the flags by --help. The numbers repeat those of ExitCodes.h and have to be kept
// in step by hand.
constexpr const char* kExitCodes =
    "Exit codes:\n"
    "  0  success\n"
    "  1  a script expectation or click failed, or the autoplay bot could not finish\n"
    "  2  bad command line or script\n"
    "  3  content error (every error is listed)\n"
    "  4  saved data could not be read safely (a bug); nothing was saved\n"
    "  5  another copy of the game is using the data folder\n"
    "  6  no display (or no OpenGL 3.3) to open the window on, and no headless run asked for";

// A value that failed to convert: the message names the flag and the value.
struct BadValue {
    // Without the leading "sniper: " and the closing hint, which Parse adds.
    std::string message;
};

// An empty value is shown as a pair of quotes; otherwise the message would have a gap where the
// value belongs.
BadValue Bad(const std::string& flag, const std::string& value, const std::string& want) {
    return {flag + " " + (value.empty() ? "\"\"" : value) + ": " + want};
}

// Succeeds only if the whole text is one decimal number that fits Int. The type sets the outer
// range; narrower limits are the caller's job.
template <class Int>
bool ParseInteger(const std::string& text, Int& out) {
    // The empty test must come first, since text[0] is read next. from_chars accepts a minus for
    // signed types, so refusing it here is what keeps ParseFrameCount, which has no range check,
    // from returning a negative count.
    if (text.empty() || text[0] == '+' || text[0] == '-') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // "12x" fails because reading stops before the end of the text; "99999999999" read into an int
    // fails through the error code, as it overflows.
    return ec == std::errc() && end == text.data() + text.size();
}

// Counts in 64 bits, so 3000000000 is accepted although it would overflow an int. Zero passes too.
int64_t ParseFrameCount(const std::string& flag, const std::string& text) {
    int64_t n = 0;
    if (!ParseInteger(text, n)) throw Bad(flag, text, "expected a whole number of frames, 0 or more");
    return n;
}

// Takes fractions and exponents, so "2.5" and "1e3" both work; both ends of the range are allowed.
double ParseSeconds(const std::string& flag, const std::string& text) {
    double s = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), s);
    bool whole = !text.empty() && ec == std::errc() && end == text.data() + text.size();
    // from_chars also reads "inf" and "nan" as numbers. Both comparisons are false for nan, so
    // without isfinite it would get through.
    if (!whole || !std::isfinite(s) || s < 0 || s > kMaxSeconds)
        throw Bad(flag, text, "expected a number of seconds from 0 to 1000000000");
    return s;
}

// The 32-bit type is the range check: 4294967296 is one too large, and from_chars reports it as
// out of range.
uint32_t ParseSeed(const std::string& flag, const std::string& text) {
    uint32_t seed = 0;
    if (!ParseInteger(text, seed)) throw Bad(flag, text, "expected a whole number from 0 to 4294967295");
    return seed;
}

// Zero is refused as well, so a size that was given is at least one pixel.
int ParsePixels(const std::string& flag, const std::string& text) {
    int px = 0;
    if (!ParseInteger(text, px) || px < 1 || px > kMaxPixels)
        throw Bad(flag, text, "expected a size in pixels from 1 to 16384");
    return px;
}

// Exact lower-case words only: "ON", "1" and "true" are errors.
bool ParseOnOff(const std::string& flag, const std::string& text) {
    if (text == "on") return true;
    if (text == "off") return false;
    throw Bad(flag, text, "expected on or off");
}

// Hands the word itself on, so whoever reads the option can rely on it being one of these three.
std::string ParseShadows(const std::string& flag, const std::string& text) {
    if (text == "off" || text == "low" || text == "high") return text;
    throw Bad(flag, text, "expected off, low or high");
}

// Both bounds are inclusive. `unit` has to read well before "from": "a whole per cent" with 75 and
// 150 gives "expected a whole per cent from 75 to 150".
int ParseWhole(const std::string& flag, const std::string& text, int min, int max, const char* unit) {
    int n = 0;
    if (!ParseInteger(text, n) || n < min || n > max)
        throw Bad(
            flag, text,
            "expected " + std::string(unit) + " from " + std::to_string(min) + " to " + std::to_string(max));
    return n;
}

std::filesystem::path ParsePng(const std::string& flag, const std::string& text) {
    std::string lower = text;
    // The lambda takes unsigned char because tolower is undefined for negative values, which the
    // bytes of a non-ASCII name can be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // The length test guards the subtraction: for a shorter text size() - 4 would wrap round and
    // compare would throw. It also refuses a bare ".png", which has no name before the ending.
    if (lower.size() <= 4 || lower.compare(lower.size() - 4, 4, ".png") != 0)
        throw Bad(flag, text, "expected a file name ending in .png");
    // Returns the text as typed, not the lowered copy: Shot.PNG passes the test and keeps its
    // capitals, which matter on a case-sensitive file system.
    return text;
}

// Zero is an error here, unlike in ParseFrameCount.
int ParseCount(const std::string& flag, const std::string& text) {
    int n = 0;
    if (!ParseInteger(text, n) || n < 1) throw Bad(flag, text, "expected a whole number, 1 or more");
    return n;
}

// Follows ParseSeconds, including the nan check, but reads a float; 0 and 1 themselves are valid.
float ParseSkill(const std::string& flag, const std::string& text) {
    float skill = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), skill);
    bool whole = !text.empty() && ec == std::errc() && end == text.data() + text.size();
    if (!whole || !std::isfinite(skill) || skill < 0 || skill > 1)
        throw Bad(flag, text, "expected a number from 0 to 1");
    return skill;
}

// Refuses only the empty text; whether the path exists is left to the code that opens it.
std::filesystem::path ParsePath(const std::string& flag, const std::string& text) {
    if (text.empty()) throw Bad(flag, text, "expected a path");
    return text;
}

// Raw texts as CLI11 collects them; converted by hand so every message names flag and value.
struct RawOptions {
    std::string frames, seconds, dataDir, seed, script, content, checkContent;
    std::string width, height, vsync, shadows, uiScale, renderScale, drawDistance, screenshot, at;
    std::string missions, tries, skill, late, report;
};

// The options whose count() is asked after parsing, which tells a flag that was left out from one
// given an empty value. The pointers belong to the CLI::App and die with it. A new flag with a
// value needs a text in RawOptions, a pointer here, its registration in Declare and a line in
// Convert; without the last, its value would be accepted and ignored.
struct Declared {
    CLI::Option* frames;
    CLI::Option* seconds;
    CLI::Option* dataDir;
    CLI::Option* seed;
    CLI::Option* script;
    CLI::Option* content;
    CLI::Option* checkContent;
    CLI::Option* width;
    CLI::Option* height;
    CLI::Option* vsync;
    CLI::Option* shadows;
    CLI::Option* uiScale;
    CLI::Option* renderScale;
    CLI::Option* drawDistance;
    CLI::Option* screenshot;
    CLI::Option* at;
    CLI::Option* missions;
    CLI::Option* tries;
    CLI::Option* skill;
    CLI::Option* late;
    CLI::Option* report;
    CLI::Option* levels;
    CLI::Option* noShop;
};

// Registers references to `raw` and `o`, which CLI11 fills only when the app parses, so both must
// outlive that call. The ranges shown as type names are help text and check nothing; Convert
// enforces them.
Declared Declare(CLI::App& app, RawOptions& raw, LaunchOptions& o) {
    Declared d{};
    app.add_flag("--headless", o.headless,
                 "Run without a window, at a fixed 1/60 s frame step (what --frames, --seconds, --script and "
                 "--autoplay do when there is no display)");
    d.frames = app.add_option("--frames", raw.frames, "Stop after N frames")->type_name("N");
    d.seconds =
        app.add_option("--seconds", raw.seconds, "Stop after S seconds (S x 60 frames)")->type_name("S");
    d.dataDir = app.add_option("--data-dir", raw.dataDir,
                               "Folder of the saved preferences, options and log (default: "
                               "$XDG_DATA_HOME/sniper, else ~/.local/share/sniper)")
                    ->type_name("DIR");
    d.seed =
        app.add_option("--seed", raw.seed, "Seed of the random source (default: the clock)")->type_name("N");
    d.script =
        app.add_option("--script", raw.script, "Run the commands of FILE, then stop")->type_name("FILE");
    d.content = app.add_option("--content", raw.content,
                               "Content folder (default: ./content, else content/ beside the binary, else "
                               "../share/sniper from it, else the source tree's)")
                    ->type_name("DIR");
    // Zero or one value: the flag alone is valid and leaves the raw text empty, which Convert
    // reads as "use the default folder".
    d.checkContent =
        app.add_option("--check-content", raw.checkContent,
                       "Validate every content file of DIR (default: the content folder) and exit")
            ->expected(0, 1)
            ->type_name("[DIR]");
    app.add_flag("--trace-routines", o.traceRoutines,
                 "Log each timed routine's start and stop: game time, object, component, routine");
    app.add_flag("--trace-ai", o.traceAi,
                 "Log each change of a character's state: game time, object, old and new state, cause");
    app.add_flag("--windowed", o.windowed, "Desktop: run in a window");
    app.add_flag("--fullscreen", o.fullscreen, "Desktop: run full screen");
    d.width = app.add_option("--width", raw.width, "Desktop: window width in pixels")->type_name("W");
    d.height = app.add_option("--height", raw.height, "Desktop: window height in pixels")->type_name("H");
    d.vsync =
        app.add_option("--vsync", raw.vsync, "Desktop: wait for the display's refresh")->type_name("on|off");
    d.shadows = app.add_option("--shadows", raw.shadows,
                               "Desktop: the sun's shadows: none, the level's shapes with hard edges, or "
                               "characters too with soft edges (the default)")
                    ->type_name("off|low|high");
    d.uiScale = app.add_option("--ui-scale", raw.uiScale,
                               "Desktop: the size of the menus, read-outs and dialogs, in percent of the "
                               "size that fits the window (the game's windows never grow past that)")
                    ->type_name("75..150");
    d.renderScale = app.add_option("--render-scale", raw.renderScale,
                                   "Desktop: draw the world at this per cent of the window's size, scaled up "
                                   "(the menus stay sharp; default 100)")
                        ->type_name("50..100");
    d.drawDistance =
        app.add_option("--draw-distance", raw.drawDistance,
                       "Desktop: metres the world is seen to: fog, characters and props end there "
                       "(default 400)")
            ->type_name("150..1000");
    d.screenshot =
        app.add_option("--screenshot", raw.screenshot, "Desktop: save a screenshot to FILE.png and exit")
            ->type_name("FILE.png");
    d.at = app.add_option("--at", raw.at, "Desktop: when to take the screenshot, in seconds")
               ->type_name("SECONDS");
    app.add_flag("--stats", o.stats, "Print a frame-time report at exit: the whole run, then each scene");
    app.add_flag("--log-console", o.logConsole,
                 "Print every log line on the console too (by default a window run prints only warnings; "
                 "everything goes to the log file in the data folder)");
    app.add_flag("--autoplay", o.autoplay,
                 "Let the bot play the campaign, then the wave levels (in the window: at real speed)");
    d.missions = app.add_option("--missions", raw.missions, "Autoplay: stop after N missions or levels won")
                     ->type_name("N");
    d.tries = app.add_option("--autoplay-tries", raw.tries,
                             "Autoplay: tries of a mission before it counts as failed (default 5)")
                  ->type_name("N");
    d.skill = app.add_option("--autoplay-skill", raw.skill,
                             "Autoplay: 0 idle player .. 1 quick and exact (default 1)")
                  ->type_name("0..1");
    d.late = app.add_option("--autoplay-late", raw.late,
                            "Autoplay: seconds after a mission's first wave before the bot acts")
                 ->type_name("S");
    d.report = app.add_option("--autoplay-report", raw.report, "Autoplay: write every try as JSON to FILE")
                   ->type_name("FILE");
    // This switch and the next write straight to the options, yet their pointers are kept so that
    // ConvertAutoplay can refuse them without --autoplay.
    d.levels = app.add_flag("--autoplay-levels", o.autoplayLevels,
                            "Autoplay: play the stand-alone wave levels only, not the campaign");
    d.noShop = app.add_flag("--autoplay-no-shop", o.autoplayNoShop,
                            "Autoplay: never buy anything; play every mission with the starting rifle");
    return d;
}

// The flag names go into the message only; callers pass count() results as the conditions, where
// anything above zero is true.
void Exclusive(bool a, bool b, const char* flagA, const char* flagB) {
    if (a && b) throw BadValue{std::string(flagA) + " and " + flagB + " cannot be used together"};
}

// The autoplay settings mean nothing without --autoplay: a lone one is a mistake.
void ConvertAutoplay(const Declared& d, const RawOptions& raw, LaunchOptions& o) {
    // A new autoplay setting has to be listed here, or it would be silently ignored when
    // --autoplay is missing.
    const std::pair<CLI::Option*, const char*> settings[] = {
        {d.missions, "--missions"},      {d.tries, "--autoplay-tries"},   {d.skill, "--autoplay-skill"},
        {d.late, "--autoplay-late"},     {d.report, "--autoplay-report"}, {d.levels, "--autoplay-levels"},
        {d.noShop, "--autoplay-no-shop"}};
    for (const auto& [option, flag] : settings)
        if (option->count() && !o.autoplay) throw BadValue{std::string(flag) + " needs --autoplay"};
    // Both would drive the game's input, so only one may be given.
    Exclusive(o.autoplay, d.script->count(), "--autoplay", "--script");
    if (d.missions->count()) o.missions = ParseCount("--missions", raw.missions);
    if (d.tries->count()) o.autoplayTries = ParseCount("--autoplay-tries", raw.tries);
    if (d.skill->count()) o.autoplaySkill = ParseSkill("--autoplay-skill", raw.skill);
    if (d.late->count()) o.autoplayLate = ParseSeconds("--autoplay-late", raw.late);
    if (d.report->count()) o.autoplayReport = ParsePath("--autoplay-report", raw.report);
}

// Runs after CLI11 has parsed, because it relies on the counts and on the switches already set in
// `o`. The first problem throws and ends the conversion, so a single error is reported and the
// later options keep their defaults.
void Convert(const Declared& d, const RawOptions& raw, LaunchOptions& o) {
    Exclusive(d.frames->count(), d.seconds->count(), "--frames", "--seconds");
    Exclusive(o.windowed, o.fullscreen, "--windowed", "--fullscreen");
    if (d.frames->count()) o.frames = ParseFrameCount("--frames", raw.frames);
    if (d.seconds->count()) o.seconds = ParseSeconds("--seconds", raw.seconds);
    if (d.dataDir->count()) o.dataDir = ParsePath("--data-dir", raw.dataDir);
    if (d.seed->count()) o.seed = ParseSeed("--seed", raw.seed);
    if (d.script->count()) o.script = ParsePath("--script", raw.script);
    if (d.content->count()) o.content = ParsePath("--content", raw.content);
    if (d.checkContent->count()) {
        o.checkContent = true;
        if (!raw.checkContent.empty()) {
            // DIR is itself the content folder, so a second one from --content would contradict
            // it. Without DIR the two flags combine: --check-content --content X checks X.
            Exclusive(true, d.content->count(), "--check-content DIR", "--content");
            o.content = raw.checkContent;
        }
    }
    if (d.width->count()) o.width = ParsePixels("--width", raw.width);
    if (d.height->count()) o.height = ParsePixels("--height", raw.height);
    if (d.vsync->count()) o.vsync = ParseOnOff("--vsync", raw.vsync);
    if (d.shadows->count()) o.shadows = ParseShadows("--shadows", raw.shadows);
    if (d.uiScale->count()) o.uiScale = ParseWhole("--ui-scale", raw.uiScale, 75, 150, "a whole per cent");
    // The limits come from LaunchOptions, while Declare's help text spells the range out; a
    // changed limit needs both. The same goes for the draw distance.
    if (d.renderScale->count())
        o.renderScale = ParseWhole("--render-scale", raw.renderScale, LaunchOptions::kMinRenderScale,
                                   LaunchOptions::kMaxRenderScale, "a whole per cent");
    if (d.drawDistance->count())
        o.drawDistance = ParseWhole("--draw-distance", raw.drawDistance, LaunchOptions::kMinDrawDistance,
                                    LaunchOptions::kMaxDrawDistance, "a whole number of metres");
    if (d.screenshot->count()) o.screenshot = ParsePng("--screenshot", raw.screenshot);
    if (d.at->count()) o.at = ParseSeconds("--at", raw.at);
    ConvertAutoplay(d, raw, o);
}

}  // namespace

// Reports every expected failure through the result instead of an exception. When exitCode is set
// the options may be only partly filled, so callers look at it first.
CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
    Result result;
    CLI::App app{"Ridgeline Sniper, a first-person sniper game.", "sniper"};
    app.set_version_flag("--version", std::string("sniper ") + SNIPER_VERSION);
    app.footer(kExitCodes);
    RawOptions raw;
    // Declare gets result.options itself, so the switches land in the returned value without a
    // copying step.
    Declared declared = Declare(app, raw, result.options);
    try {
        // CLI11 takes the arguments last first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        // Values are still plain text at this point, so "--width abc --help" prints the help:
        // CLI11 stops here and Convert never sees the bad width.
        app.parse(reversed);
        Convert(declared, raw, result.options);
    } catch (const CLI::CallForHelp&) {
        // Help and version requests are exceptions derived from ParseError, so their handlers must
        // stand before that one, or --help would end with code 2.
        result.exitCode = 0;
        result.output = app.help();
    } catch (const CLI::CallForVersion& v) {
        result.exitCode = 0;
        // The exception carries the version text set above.
        result.output = std::string(v.what()) + "\n";
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        // Covers what CLI11 finds by itself, such as an unknown flag or a missing value.
        result.output = std::string("sniper: ") + e.what() + kHelpHint;
    } catch (const BadValue& e) {
        result.exitCode = 2;
        result.output = "sniper: " + e.message + kHelpHint;
    }
    return result;
}

CommandLine::Result CommandLine::Parse(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program name; with no arguments the list is empty and every option
    // keeps its default.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}
