/*
 * Turns load errors into complete text lines and collects them. Error joins the file name, the
 * current object and component, and the field into one line, then hands it to AddLine, which drops
 * repeats. Displayed names and values pass through Escaped, so long or binary text cannot swamp a
 * message.
 */
#include "platform/content/ContentReport.h"

#include <cstdio>

namespace {
// Object paths and field paths of deep trees are long; a line still fits a screen or two.
constexpr size_t kContextShown = 240;
constexpr size_t kValueShown = 80;

// At most `shown` bytes of `text`, in whole characters, with control bytes escaped.
std::string Escaped(std::string_view text, size_t shown) {
    // When the cut lands inside a UTF-8 character, it moves back to that character's first byte:
    // with 80 shown and a character on bytes 79 to 81, 79 bytes stay.
    size_t end = text.size();
    if (end > shown) {
        end = shown;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    }
    std::string out;
    out.reserve(end);
    for (char c : text.substr(0, end)) {
        // Unsigned, so UTF-8 bytes from 0x80 up are not negative and do not count as control
        // bytes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

std::string CutNote(std::string_view text) { return " (" + std::to_string(text.size()) + " bytes)"; }
}  // namespace

void ContentReport::Error(const std::string& field, const std::string& message) {
    std::string line = file_ + ":";
    const char* sep = " ";
    if (!object_.empty()) {
        line += sep + ("object \"" + Shorten(object_, kContextShown) + "\"");
        sep = ", ";
    }
    if (!component_.empty()) {
        line += sep + ("component \"" + Shorten(component_, kContextShown) + "\"");
        sep = ", ";
    }
    if (!field.empty()) line += sep + ("field \"" + Shorten(field, kContextShown) + "\"");
    // With no context at all the message follows the file directly, as in "a.json: message".
    line += (object_.empty() && component_.empty() && field.empty()) ? " " : ": ";
    line += message;
    AddLine(line);
}

void ContentReport::AddLine(const std::string& line) {
    // The set only detects repeats; the vector keeps the order in which errors were found.
    if (seen_.insert(line).second) lines_.push_back(line);
}

void ContentReport::AddLines(const std::vector<std::string>& lines) {
    for (const auto& l : lines) AddLine(l);
}

std::string ContentReport::Joined() const {
    std::string out;
    for (const auto& l : lines_) {
        if (!out.empty()) out += '\n';
        out += l;
    }
    return out;
}

std::string ContentReport::Shorten(std::string_view text, size_t shown) {
    if (text.size() <= shown) return Escaped(text, shown);
    return Escaped(text, shown) + "..." + CutNote(text);
}

std::string ContentReport::Quote(std::string_view text) {
    if (text.size() <= kValueShown) return "\"" + Escaped(text, kValueShown) + "\"";
    return "\"" + Escaped(text, kValueShown) + "...\"" + CutNote(text);
}
