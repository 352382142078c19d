#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A parsed input script: one command per line, blank lines and lines starting with '#'
// ignored. Each command becomes a few primitive steps (set input, run frames, check):
//   wait SECONDS            frames N                click PATH
//   press BUTTON            hold BUTTON SECONDS     axis NAME VALUE SECONDS
//   expect-scene NAME       expect-text PATH TEXT   expect-active PATH
//   expect-pref KEY VALUE   quit
//   pad BUTTON              pad-axis AXIS VALUE SECONDS
// `pad` presses a game controller's button (SDL's names: a, b, x, y, back, start, dpup,
// dpdown, dpleft, dpright, leftshoulder, rightshoulder, leftstick, rightstick) and
// `pad-axis` holds a stick or trigger (leftx, lefty, rightx, righty, lefttrigger,
// righttrigger; VALUE -1..1) on a virtual controller the window attaches; a run without a
// window has none.
// A last argument is the rest of the line; an argument with spaces elsewhere is written
// in double quotes ("Main Camera/Label"), and "" is an empty text. Button and axis names
// may hold spaces unquoted ("axis Mouse X 0.5 1").
class Script {
public:
    enum class Op {
        SetButton,
        SetAxis,
        Frames,
        Click,
        ExpectScene,
        ExpectText,
        ExpectActive,
        ExpectPref,
        Quit,
        PadButton,
        PadAxis
    };
    struct Step {
        Op op;
        std::string name{};   // button, axis, path, scene or preference key
        std::string value{};  // expected text or preference value
        float axis = 0;       // SetAxis and PadAxis value
        bool down = false;    // SetButton and PadButton
        int64_t frames = 0;
        double seconds = 0;  // Frames from a time in the script (wait, hold, axis); 0 for counts
        int line = 0;        // 1-based line of the command
    };

    // Parses every line before anything runs; on the first bad line returns false with
    // "script FILE:LINE: <what is wrong>: <the line>" in `error` (the line as Shown).
    static bool Parse(const std::string& text, const std::string& fileName, Script& out, std::string& error);
    // Reads and parses a file; an unreadable file is an error too.
    static bool Load(const std::filesystem::path& file, Script& out, std::string& error);

    const std::string& fileName() const { return fileName_; }
    const std::vector<Step>& steps() const { return steps_; }
    // The text of a 1-based line as written (without its line end).
    const std::string& Line(int line) const { return lines_[static_cast<size_t>(line - 1)]; }
    // "script FILE:LINE: <the line>", the line as Shown.
    std::string Where(int line) const;
    // `text` fit for a one-line message: control bytes and bytes that are not UTF-8 as
    // \xNN, cut after maxShownBytes with the full length said.
    static std::string Shown(std::string_view text);

    // Largest script file read.
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
    // Longest part of a line repeated in a message.
    static constexpr size_t kMaxShownBytes = 120;

private:
    std::string fileName_;
    std::vector<std::string> lines_;
    std::vector<Step> steps_;
};
