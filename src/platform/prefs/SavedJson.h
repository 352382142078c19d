#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

// Parses JSON that comes from a save (prefs.json, or a text stored in it), where a damaged
// disk or a hand edit can put anything. No failure of the JSON library escapes. Text that
// is not JSON is malformed as a whole; but a value that valid JSON may hold and the game
// cannot (a number beyond a double's range, nesting past the cap, a member named twice)
// spoils that value only: it is left out of the document (an array keeps null in its
// place, so the positions of the others hold) and listed in `spoilt`, and the rest reads.
// Of a member named twice the first value is kept; two objects under one name are read as
// one, the first value of each member kept.
class SavedJson {
public:
    enum class Problem { None, Malformed };
    struct Spoilt {
        std::vector<std::string> path;  // from the root: member names, array positions in decimal
        std::string where;              // the path for a message, as "ints" "TotalGold" or "Maps" [0]
        std::string what;               // what is wrong, as "appears twice; the first is kept"
        bool firstKept = false;         // named twice: the value read first stays in the document
    };
    struct Result {
        nlohmann::json doc;  // null when malformed
        Problem problem = Problem::None;
        std::string detail;  // the library's message, when malformed
        std::vector<Spoilt> spoilt;
    };

    // A container opened at depth maxDepth (the root is depth 0) is too deep.
    static Result Parse(std::string_view text, int maxDepth);
    // The spoilt values for a message, "entry <where> <what>; ..."; empty when none.
    static std::string Describe(const std::vector<Spoilt>& spoilt);

    // Numbers beyond a double's range read per text; a text with more is malformed.
    static constexpr int kMaxOverflows = 16;
};
