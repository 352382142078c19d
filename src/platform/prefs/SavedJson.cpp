#include "platform/prefs/SavedJson.h"

#include <algorithm>

using nlohmann::json;

namespace {

// The deepest nesting of the text's containers, read in one pass (strings skipped). The
// library's parse callback would give it too, but rescans each array at every element's
// end: quadratic in a long array, seconds for a few megabytes.
int Depth(std::string_view text) {
    int open = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++open);
        } else if (c == ']' || c == '}') {
            --open;
        }
    }
    return deepest;
}

}  // namespace

SavedJson::Result SavedJson::Parse(std::string_view text, int maxDepth) {
    Result result;
    if (Depth(text) > maxDepth) {
        result.problem = Problem::TooDeep;
        return result;
    }
    try {
        result.doc = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        // Not only parse errors: a number beyond a double's range is out_of_range.
        result.problem = Problem::Malformed;
        result.detail = e.what();
        result.doc = nullptr;
    }
    return result;
}
