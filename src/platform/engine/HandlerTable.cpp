/*
 * Turns a handler name and an authored text argument into a typed call on a component. Invoke
 * looks the entry up by name, has Read parse the text into a HandlerValue according to the entry's
 * kind, and passes that value to the stored call. CheckArgument uses the same Read to report bad
 * content without calling anything, so both agree on what parses. Expected supplies the wording
 * for both messages.
 */
#include "platform/engine/HandlerTable.h"

#include <cassert>
#include <charconv>
#include <cmath>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace {
// Spaces at both ends are dropped, then the whole rest must be one integer: " 3 " gives 3, while
// "3x" fails because parsing stops before the end. A negative such as "-1" is accepted, so range
// checks are left to the handler.
bool ParseIndex(std::string_view text, int& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // A value too large for int sets ec and is refused too.
    return ec == std::errc() && end == text.data() + text.size();
}

// Unlike ParseIndex this trims nothing, so " 0.5" is refused. `out` is written only on success.
bool ParseNumber(const std::string& text, float& out) {
    float value = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    // from_chars accepts "inf" and "nan" as floats; the isfinite test keeps them away from
    // handlers.
    if (text.empty() || ec != std::errc() || at != end || !std::isfinite(value)) return false;
    out = value;
    return true;
}
}  // namespace

HandlerTable::HandlerTable(std::initializer_list<Part> parts, std::initializer_list<Entry> own) {
    // Shared parts are added before the type's own entries, which fixes the order Names() lists
    // them in.
    for (const HandlerTable& part : parts)
        for (const Entry& e : part.entries_) Add(e);
    for (const Entry& e : own) Add(e);
}

void HandlerTable::Add(const Entry& entry) {
    // A second entry of the same name would never be reached.
    assert(!Find(entry.name) && "a handler is declared twice in one table");
    entries_.push_back(entry);
}

const HandlerTable::Entry* HandlerTable::Find(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

bool HandlerTable::Invoke(Component& component, std::string_view name, const std::string& argument) const {
    const Entry* entry = Find(name);
    if (!entry) return false;
    HandlerValue value;
    if (!Read(entry->kind, argument, value)) {
        const GameObject* go = component.gameObject();
        Log::Warning(std::string(component.TypeName()) + " on \"" + (go ? go->name : std::string()) +
                     "\": handler " + std::string(name) + " needs " + Expected(entry->kind) + ", got \"" +
                     argument + "\"");
        // True means the name was found, not that the handler ran.
        return true;
    }
    entry->call(component, value);
    return true;
}

std::string HandlerTable::Names() const {
    std::string out;
    for (const Entry& e : entries_) out += (out.empty() ? "" : ", ") + std::string(e.name);
    return out;
}

void HandlerTable::CheckArgument(const Entry& entry, const std::string& argument,
                                 const FieldProblem& problem) {
    HandlerValue value;
    // Read accepts any text for None, so a stray argument is caught here by testing for emptiness.
    // Invoke has no such test and runs the handler regardless.
    if (entry.kind == HandlerArg::None ? !argument.empty() : !Read(entry.kind, argument, value))
        problem("argument", "handler " + std::string(entry.name) + " takes " + Expected(entry.kind) +
                                ", got \"" + argument + "\"");
}

bool HandlerTable::Read(HandlerArg kind, const std::string& argument, HandlerValue& out) {
    // Only the address is stored, so the HandlerValue must not outlive `argument`.
    out.text = &argument;
    const std::string_view text(argument);
    switch (kind) {
        case HandlerArg::None:
        case HandlerArg::Text:
            return true;
        case HandlerArg::Index:
            return ParseIndex(text, out.first);
        case HandlerArg::IndexPair: {
            // Splits at the first comma: "0,2" gives 0 and 2. "1,2,3" fails because the second
            // part, "2,3", is not a single integer. In that case out.first is already set, so
            // `out` is meaningful only when Read returns true.
            const size_t comma = text.find(',');
            return comma != std::string_view::npos && ParseIndex(text.substr(0, comma), out.first) &&
                   ParseIndex(text.substr(comma + 1), out.second);
        }
        case HandlerArg::Number:
            return ParseNumber(argument, out.number);
    }
    return false;
}

const char* HandlerTable::Expected(HandlerArg kind) {
    switch (kind) {
        case HandlerArg::None:
            return "no argument";
        case HandlerArg::Index:
            return "a whole number";
        case HandlerArg::IndexPair:
            return "two whole numbers \"a,b\"";
        case HandlerArg::Number:
            return "a number";
        case HandlerArg::Text:
            return "a text";
    }
    return "";
}
