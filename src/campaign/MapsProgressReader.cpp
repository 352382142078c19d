#include "campaign/MapsProgressReader.h"

#include <algorithm>
#include <cctype>

#include "platform/prefs/SavedJson.h"

namespace {
using nlohmann::json;

const json& EmptyArray() {
    static const json empty = json::array();
    return empty;
}

// A missing or non-array member reads as an empty array.
const json& ArrayMember(const json& element, const char* key) {
    if (!element.is_object()) return EmptyArray();
    auto it = element.find(key);
    return it != element.end() && it->is_array() ? *it : EmptyArray();
}

std::string Trimmed(const std::string& s) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto first = std::find_if_not(s.begin(), s.end(), blank);
    auto last = std::find_if_not(s.rbegin(), s.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
    const std::string other(b);
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

template <class Node>
void ReadFlags(const json& element, Node& node) {
    node.unlock = MapsProgressReader::ReadFlag(element, "unlock");
    node.selected = MapsProgressReader::ReadFlag(element, "selected");
    node.Completed = MapsProgressReader::ReadFlag(element, "Completed");
}

// Counts what a stored array holds beyond the authored records.
int Surplus(const json& stored, size_t authored) {
    return stored.size() > authored ? static_cast<int>(stored.size() - authored) : 0;
}
std::string WhyUnreadable(SavedJson::Problem problem) {
    switch (problem) {
        case SavedJson::Problem::tooDeep:
            return "it nests deeper than " + std::to_string(MapsProgressReader::maxDepth) + " levels";
        case SavedJson::Problem::malformed:
            return "it is not valid JSON";
        case SavedJson::Problem::none:
            break;
    }
    return "it is not a JSON object";
}
}  // namespace

bool MapsProgressReader::ReadFlag(const json& element, const char* key) {
    if (!element.is_object()) return false;
    auto it = element.find(key);
    if (it == element.end() || it->is_null()) return false;
    const std::string text = it->is_string() ? it->get<std::string>() : it->dump();
    // Only the empty text is false by emptiness: blanks alone are "other text", so true.
    return !text.empty() && !EqualsIgnoringCase(Trimmed(text), "false");
}

MapsProgressReader::Result MapsProgressReader::Read(const std::string& text, MapsData& tree) {
    Result result;
    const SavedJson::Result parsed = SavedJson::Parse(text, maxDepth);
    const json& doc = parsed.doc;
    if (parsed.problem != SavedJson::Problem::none || !doc.is_object()) {
        result.readable = false;
        result.error = WhyUnreadable(parsed.problem);
        return result;
    }

    const json& maps = ArrayMember(doc, "Maps");
    result.surplus += Surplus(maps, tree.maps.size());
    for (size_t i = 0; i < std::min(maps.size(), tree.maps.size()); ++i) {
        Maps& region = tree.maps[i];
        ReadFlags(maps[i], region);
        const json& groups = ArrayMember(maps[i], "MissionGroups");
        result.surplus += Surplus(groups, region.missionGroups.size());
        for (size_t j = 0; j < std::min(groups.size(), region.missionGroups.size()); ++j) {
            MissionGroups& group = region.missionGroups[j];
            ReadFlags(groups[j], group);
            const json& missions = ArrayMember(groups[j], "Missions");
            result.surplus += Surplus(missions, group.missions.size());
            for (size_t k = 0; k < std::min(missions.size(), group.missions.size()); ++k)
                ReadFlags(missions[k], group.missions[k]);
        }
    }
    result.document = doc.dump();
    return result;
}
