#pragma once
#include <nlohmann/json.hpp>
#include <string>

// How every saved text reads a flag (the campaign's progress, the weapons' flags):
// "true" / "false" in any letter case, blanks around ignored; any other non-empty text
// (blanks alone too) is true; the empty text is false.
class SavedFlag {
public:
    static bool FromText(const std::string& text);
    // The member `key` of `element`: missing or null is false, a string by FromText, any
    // other value by its JSON text (so a hand-edited true / false literal keeps its value).
    static bool Member(const nlohmann::json& element, const char* key);
};
