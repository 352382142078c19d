/*
 * Turns the text of an input script into a flat list of primitive steps, or into one message
 * naming the first bad line. Load checks and reads the file and hands its text to Parse, which
 * gives each command line to ParseCommand through an Arguments object. The argument helpers throw
 * ParseError for bad input; Parse catches it and adds the file, line number and line text. Steps
 * gather in a local Script that replaces the caller's once the whole text has parsed, so a failed
 * parse leaves the caller's object as it was.
 */
#include "host/headless/Script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/engine/Time.h"

namespace {

// Keeps llround in ToFrames far inside int64: at 60 frames a second this limit is 6e10 frames.
constexpr double kMaxSeconds = 1e9;

// Thrown by the argument helpers and caught in Parse, which adds the position; `what` therefore
// holds the complaint alone.
struct ParseError {
    std::string what;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

// Reads a command's arguments from the front (words) and the back (trailing numbers).
class Arguments {
public:
    explicit Arguments(std::string_view text) : rest_(Trim(text)) {}

    bool Empty() const { return rest_.empty(); }

    // A word, or a double-quoted text, from the front.
    std::string TakeWord() {
        // For `"Main Camera/Label" Hi` the closing quote is at index 18, so the word is the 17
        // characters from index 1 and `Hi` remains. There is no escape for a quote inside the
        // quotes: the next one ends the word.
        if (!rest_.empty() && rest_[0] == '"') {
            size_t close = rest_.find('"', 1);
            if (close == std::string::npos) throw ParseError{"missing closing quote"};
            std::string word = rest_.substr(1, close - 1);
            if (close + 1 < rest_.size() && !IsSpace(rest_[close + 1]))
                throw ParseError{"text after closing quote"};
            // Trim returns a new string before the assignment, so the view into rest_ is still
            // valid while it is read. Trimming after each take keeps rest_ free of outer spaces,
            // which Empty and the word scans rely on.
            rest_ = Trim(std::string_view(rest_).substr(close + 1));
            return word;
        }
        size_t end = 0;
        while (end < rest_.size() && !IsSpace(rest_[end])) ++end;
        std::string word = rest_.substr(0, end);
        rest_ = Trim(std::string_view(rest_).substr(end));
        return word;
    }

    // The last word.
    std::string TakeLastWord() {
        // Taking numbers from the back lets a name hold spaces: `Mouse X 0.5 1` gives `1`, then
        // `0.5`, and leaves `Mouse X`. With nothing left it returns an empty string, which the
        // callers reject through Required or the number parsers.
        size_t start = rest_.size();
        while (start > 0 && !IsSpace(rest_[start - 1])) --start;
        std::string word = rest_.substr(start);
        rest_ = Trim(std::string_view(rest_).substr(0, start));
        return word;
    }

    // Everything left; a single quoted text loses its quotes.
    std::string TakeRest() {
        std::string all = rest_;
        // Unquoted text keeps its inner quotes and loses its outer spaces, so a text that starts
        // or ends with a space has to be quoted. TakeWord rejects `"a"b`; the check after it
        // rejects `"a" b`.
        if (all.size() >= 2 && all.front() == '"') {
            std::string word = TakeWord();
            if (rest_.empty()) return word;
            throw ParseError{"text after closing quote"};
        }
        rest_.clear();
        return all;
    }

private:
    std::string rest_;
};

double ToSeconds(const std::string& text, const char* what) {
    double s = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), s);
    // The end check rejects trailing characters, as in `1.5s`. from_chars also accepts `inf` and
    // `nan`, hence the isfinite test.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(s) || s < 0 ||
        s > kMaxSeconds)
        throw ParseError{std::string(what) + " must be a number of seconds, 0 or more, not \"" +
                         Script::Shown(text) + "\""};
    return s;
}

// Rounds to the nearest frame: at 60 frames a second 0.01 s is 0.6 frames and becomes 1, while
// 0.005 s is 0.3 and becomes 0. Steps that must last at least a frame raise the result through
// minFrames.
int64_t ToFrames(double seconds) { return std::llround(seconds * Time::kFixedFramesPerSecond); }

int64_t ToCount(const std::string& text) {
    int64_t n = 0;
    // `3.5` stops at the point and fails the end check; a number too large for int64 comes back as
    // an error in ec.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n < 0)
        throw ParseError{"N must be a whole number of frames, 0 or more, not \"" + Script::Shown(text) +
                         "\""};
    return n;
}

// Sets no range, so `axis` takes any finite value; `pad-axis` adds its own limit of -1 to 1.
float ToAxisValue(const std::string& text) {
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        throw ParseError{"VALUE must be a number, not \"" + Script::Shown(text) + "\""};
    return v;
}

// Rejects a missing argument and a quoted empty one alike, since both arrive as an empty string.
// Commands that allow an empty text test Empty() instead.
std::string Required(std::string value, const char* usage) {
    if (value.empty()) throw ParseError{std::string("expected ") + usage};
    return value;
}

void NoMore(const Arguments& args, const char* usage) {
    if (!args.Empty()) throw ParseError{std::string("too many arguments, expected ") + usage};
}

// Length of the valid UTF-8 sequence at the front of `s`, or 0 when it is not one.
size_t Utf8Length(std::string_view s) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and fail the
    // range comparisons. `s` must not be empty, as byte(0) is read at once.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    // Leads 0x80 to 0xC1 and 0xF5 to 0xFF match no branch and leave length 0. The bytes E2 82 AC
    // give 3; E0 80 80 fails because its second byte is below 0xA0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    }
    // The size test has to come before byte(1), or a lead byte at the end of the text would read
    // past it.
    if (length == 0 || s.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

using Op = Script::Op;

// A game controller's buttons and axes by SDL's names for them.
constexpr std::string_view kPadButtons[] = {
    "a",         "b",         "x",      "y",       "back",         "start",
    "dpup",      "dpdown",    "dpleft", "dpright", "leftshoulder", "rightshoulder",
    "leftstick", "rightstick"};
constexpr std::string_view kPadAxes[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

// N is deduced from the array, so buttons and axes share this function. The match is exact, case
// included, and a miss lists every accepted name.
template <size_t N>
std::string PadName(std::string name, const std::string_view (&names)[N], const char* what) {
    for (std::string_view n : names)
        if (name == n) return name;
    std::string list;
    for (std::string_view n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    throw ParseError{std::string(what) + " must be one of " + list + ", not \"" + Script::Shown(name) + "\""};
}

// Appends the primitive steps of one command line.
void ParseCommand(const std::string& command, Arguments args, int line, std::vector<Script::Step>& out) {
    // Stamps the command's line on each step, so a failure in any step of `press` or `hold` points
    // at the same script line. If a later argument throws, steps already added vanish with Parse's
    // local Script.
    auto add = [&](Script::Step s) {
        s.line = line;
        out.push_back(std::move(s));
    };
    auto frames = [&](int64_t n) { add({.op = Op::Frames, .frames = n}); };
    // A time: whole frames for fixed steps, and the seconds themselves for real-time runs.
    auto time = [&](const std::string& text, const char* what, int64_t minFrames) {
        const double s = ToSeconds(text, what);
        // Both forms are stored because the clock is chosen when the script runs. `hold Fire 0`
        // gives frames 1 and seconds 0, and a zero in seconds makes the runner count frames, so
        // the button is still down for one frame.
        add({.op = Op::Frames, .frames = std::max(minFrames, ToFrames(s)), .seconds = s});
    };
    auto button = [&](const std::string& name, bool down) {
        add({.op = Op::SetButton, .name = name, .down = down});
    };

    if (command == "wait") {
        std::string s = Required(args.TakeWord(), "wait SECONDS");
        NoMore(args, "wait SECONDS");
        time(s, "SECONDS", 0);
    } else if (command == "frames") {
        std::string n = Required(args.TakeWord(), "frames N");
        NoMore(args, "frames N");
        frames(ToCount(n));
    } else if (command == "click") {
        add({.op = Op::Click, .name = Required(args.TakeRest(), "click PATH")});
        // Lets one frame run before the next command, so a check that follows sees the game after
        // that frame.
        frames(1);
    } else if (command == "press") {
        std::string name = Required(args.TakeRest(), "press BUTTON");
        button(name, true);
        // The frame between down and up lets the game see the button held; the frame after the
        // release keeps a following press of the same button from merging with this one.
        frames(1);
        button(name, false);
        frames(1);
    } else if (command == "hold") {
        std::string s = args.TakeLastWord();
        std::string name = Required(args.TakeRest(), "hold BUTTON SECONDS");
        button(name, true);
        time(s, "SECONDS", 1);
        button(name, false);
        frames(1);
    } else if (command == "axis") {
        // Seconds come off first because they are last on the line. With too few words the name
        // ends up empty and Required reports the usage.
        std::string s = args.TakeLastWord();
        std::string v = args.TakeLastWord();
        std::string name = Required(args.TakeRest(), "axis NAME VALUE SECONDS");
        add({.op = Op::SetAxis, .name = name, .axis = ToAxisValue(v)});
        time(s, "SECONDS", 1);
        // No frame follows the reset, so the next command runs before the same frame: a second
        // `axis` line for this name takes over with no frame at 0 between them.
        add({.op = Op::SetAxis, .name = name, .axis = 0});
    } else if (command == "pad") {
        std::string name = PadName(Required(args.TakeWord(), "pad BUTTON"), kPadButtons, "BUTTON");
        NoMore(args, "pad BUTTON");
        // Held over a few frames, as a thumb does: whoever polls the controller sees it too.
        add({.op = Op::PadButton, .name = name, .down = true});
        frames(2);
        add({.op = Op::PadButton, .name = name, .down = false});
        frames(2);
    } else if (command == "pad-axis") {
        std::string name =
            PadName(Required(args.TakeWord(), "pad-axis AXIS VALUE SECONDS"), kPadAxes, "AXIS");
        std::string v = Required(args.TakeWord(), "pad-axis AXIS VALUE SECONDS");
        std::string s = Required(args.TakeWord(), "pad-axis AXIS VALUE SECONDS");
        NoMore(args, "pad-axis AXIS VALUE SECONDS");
        const float value = ToAxisValue(v);
        // `v` needs no Shown here: ToAxisValue has already accepted it in full as a number.
        if (value < -1 || value > 1) throw ParseError{"VALUE must be from -1 to 1, not " + v};
        add({.op = Op::PadAxis, .name = name, .axis = value});
        time(s, "SECONDS", 1);
        add({.op = Op::PadAxis, .name = name, .axis = 0});
        frames(1);
    } else if (command == "expect-scene") {
        std::string name = Required(args.TakeWord(), "expect-scene NAME");
        NoMore(args, "expect-scene NAME");
        add({.op = Op::ExpectScene, .name = name});
    } else if (command == "expect-text") {
        std::string path = Required(args.TakeWord(), "expect-text PATH TEXT");
        // Has to be tested before TakeRest, which returns an empty string both for no text and for
        // `""`.
        if (args.Empty()) throw ParseError{"expected expect-text PATH TEXT (write \"\" for an empty text)"};
        add({.op = Op::ExpectText, .name = path, .value = args.TakeRest()});
    } else if (command == "expect-active") {
        add({.op = Op::ExpectActive, .name = Required(args.TakeRest(), "expect-active PATH")});
    } else if (command == "expect-pref") {
        std::string key = Required(args.TakeWord(), "expect-pref KEY VALUE");
        if (args.Empty()) throw ParseError{"expected expect-pref KEY VALUE (write \"\" for an empty text)"};
        add({.op = Op::ExpectPref, .name = key, .value = args.TakeRest()});
    } else if (command == "quit") {
        NoMore(args, "quit");
        add({.op = Op::Quit});
    } else {
        throw ParseError{"unknown command \"" + Script::Shown(command) + "\""};
    }
}

}  // namespace

bool Script::Parse(const std::string& text, const std::string& fileName, Script& out, std::string& error) {
    Script script;
    script.fileName_ = fileName;
    std::istringstream in(text);
    for (std::string raw; std::getline(in, raw);) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Blank and comment lines are stored too, so an index plus one is the line number in the
        // file, as Line expects.
        script.lines_.push_back(raw);
        int line = static_cast<int>(script.lines_.size());
        std::string trimmed = Trim(raw);
        // A `#` may follow leading spaces; later in a line it is an ordinary character of the
        // argument.
        if (trimmed.empty() || trimmed[0] == '#') continue;
        Arguments args(trimmed);
        try {
            std::string command = args.TakeWord();
            ParseCommand(command, args, line, script.steps_);
        } catch (const ParseError& e) {
            error = "script " + fileName + ":" + std::to_string(line) + ": " + e.what + ": " + Shown(raw);
            return false;
        }
    }
    out = std::move(script);
    return true;
}

bool Script::Load(const std::filesystem::path& file, Script& out, std::string& error) {
    const auto fail = [&](const std::string& what) {
        error = "--script " + file.string() + ": " + what;
        return false;
    };
    std::error_code ec;
    // The error_code overload reports through the status instead of throwing. The same status
    // serves both tests below.
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) return fail("no such file");
    // A pipe or a device would block or never end: only a plain file is a script.
    if (!std::filesystem::is_regular_file(status)) return fail("not a regular file");
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return fail("cannot read the file");
    // Checked before reading, so an oversized file is turned away without being loaded.
    if (size > kMaxFileBytes) return fail("the file is larger than 1 MiB");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open shows here on `in`. An empty file sets the fail bit on `text` instead, so it
    // passes and parses to a script without steps.
    if (!in) return fail("cannot read the file");
    return Parse(text.str(), file.string(), out, error);
}

// `line` must be a stored line number, 1 or more, because Line indexes without a check; the line
// kept in a Step meets this.
std::string Script::Where(int line) const {
    return "script " + fileName_ + ":" + std::to_string(line) + ": " + Shown(Line(line));
}

std::string Script::Shown(std::string_view text) {
    std::string out;
    size_t at = 0;
    // The limit counts source bytes, not output: an escaped byte prints as four characters. A
    // UTF-8 sequence starting at byte 119 is still copied whole, so a character is not split at
    // the cut.
    while (at < text.size() && at < kMaxShownBytes) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++at;
        } else if (const size_t n = c >= 0x80 ? Utf8Length(text.substr(at)) : 0; n > 0) {
            out.append(text.substr(at, n));
            at += n;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
            ++at;
        }
    }
    // A plain text of 130 bytes shows its first 120, then `... (130 bytes)`.
    if (at < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}
