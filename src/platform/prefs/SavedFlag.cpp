/*
 * Turns saved text into a flag by looking for one word, "false"; Member first reduces a JSON value
 * to text so that both entry points share that test.
 */
#include "platform/prefs/SavedFlag.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string_view>

namespace {
bool Blank(unsigned char c) { return std::isspace(c) != 0; }

bool IsFalseWord(const std::string& text) {
    auto first = std::find_if_not(text.begin(), text.end(), Blank);
    auto last = std::find_if_not(text.rbegin(), text.rend(), Blank).base();
    static constexpr std::string_view kWord = "false";
    // For blanks alone, first ends up past last and the difference is negative, so this returns
    // before equal sees a reversed range.
    if (last - first != static_cast<std::ptrdiff_t>(kWord.size())) return false;
    return std::equal(first, last, kWord.begin(),
                      [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == y; });
}
}  // namespace

bool SavedFlag::FromText(const std::string& text) { return !text.empty() && !IsFalseWord(text); }

bool SavedFlag::Member(const nlohmann::json& element, const char* key) {
    if (!element.is_object()) return false;
    auto it = element.find(key);
    if (it == element.end() || it->is_null()) return false;
    // The number 0 dumps as "0", which isn't the word false, so it reads as true.
    return FromText(it->is_string() ? it->get<std::string>() : it->dump());
}
