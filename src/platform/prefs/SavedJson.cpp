#include "platform/prefs/SavedJson.h"

using nlohmann::json;

SavedJson::Result SavedJson::Parse(std::string_view text, int maxDepth) {
    Result result;
    bool tooDeep = false;
    // The callback sees a container's depth before entering it; stop building past the cap.
    const auto depthGuard = [&](int depth, json::parse_event_t event, json&) {
        const bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
        if (opens && depth >= maxDepth) tooDeep = true;
        return !tooDeep;
    };
    try {
        result.doc = json::parse(text.begin(), text.end(), depthGuard);
    } catch (const json::exception& e) {
        // Not only parse errors: a number beyond a double's range is out_of_range.
        result.problem = Problem::malformed;
        result.detail = e.what();
        result.doc = nullptr;
        return result;
    }
    if (tooDeep) {
        result.problem = Problem::tooDeep;
        result.doc = nullptr;
    }
    return result;
}
