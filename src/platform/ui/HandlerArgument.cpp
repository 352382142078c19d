/*
 * Converts authored argument text to numbers and reports text that does not read in full. Index
 * and IndexPair share Parse, Float does its own conversion, and all three warn through Refuse.
 * Callers must use the outputs only when the result is true.
 */
#include "platform/ui/HandlerArgument.h"

#include <charconv>
#include <cmath>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

bool HandlerArgument::Index(const std::string& argument, int& out, const Component& who,
                            std::string_view handler) {
    if (Parse(argument, out)) return true;
    Refuse(argument, who, handler, "a whole number");
    return false;
}

bool HandlerArgument::IndexPair(const std::string& argument, int& first, int& second, const Component& who,
                                std::string_view handler) {
    const size_t comma = argument.find(',');
    const std::string_view text(argument);
    // Splits at the first comma, so "1,2,3" fails on "2,3". With "4,x" first is already 4 when the
    // pair is refused.
    if (comma != std::string::npos && Parse(text.substr(0, comma), first) &&
        Parse(text.substr(comma + 1), second))
        return true;
    Refuse(argument, who, handler, "two whole numbers \"a,b\"");
    return false;
}

bool HandlerArgument::Float(const std::string& argument, float& out, const Component& who,
                            std::string_view handler) {
    float value = 0;
    const char* end = argument.data() + argument.size();
    auto [at, ec] = std::from_chars(argument.data(), end, value);
    // Spaces are not trimmed here, so " 0.5" is refused; "inf" converts but fails isfinite. The
    // local value leaves out untouched on failure.
    if (!argument.empty() && ec == std::errc() && at == end && std::isfinite(value)) {
        out = value;
        return true;
    }
    Refuse(argument, who, handler, "a number");
    return false;
}

bool HandlerArgument::Parse(std::string_view text, int& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up: "3x" stops at the x and is refused, as is a number too large
    // for int.
    return ec == std::errc() && end == text.data() + text.size();
}

void HandlerArgument::Refuse(const std::string& argument, const Component& who, std::string_view handler,
                             const char* expected) {
    const GameObject* go = who.gameObject();
    Log::Warning(std::string(who.TypeName()) + " on \"" + (go ? go->name : std::string()) + "\": handler " +
                 std::string(handler) + " needs " + expected + ", got \"" + argument + "\"");
}
