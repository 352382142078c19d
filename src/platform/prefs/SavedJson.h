#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// Parses JSON that comes from a save (prefs.json, or a text stored in it), where a damaged
// disk or a hand edit can put anything. No failure of the JSON library escapes: malformed
// text, a number too large for a double and nesting past the cap all come back as a
// problem, so every reader treats them alike as unreadable.
class SavedJson {
public:
    enum class Problem { None, Malformed, TooDeep };
    struct Result {
        nlohmann::json doc;  // null unless problem is none
        Problem problem = Problem::None;
        std::string detail;  // the library's message, when malformed
    };

    // A container opened at depth maxDepth (the root is depth 0) makes the text too deep.
    static Result Parse(std::string_view text, int maxDepth);
};
