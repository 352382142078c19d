/*
 * Restores saved campaign flags in two passes: the parsed text is first checked as a whole, and
 * only then are flags copied into the tree. Every refusal therefore returns before the tree is
 * touched. The copy walks stored and authored arrays side by side, region by region, stopping at
 * the shorter one and adding up what the save holds beyond it.
 */
#include "campaign/MapsProgressReader.h"

#include <algorithm>

#include "platform/prefs/SavedFlag.h"
#include "platform/prefs/SavedJson.h"

namespace {
using nlohmann::json;

// Static, so the reference ArrayMember hands out stays valid after the call.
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

// Overwrites all three flags whatever the node held; a win already in the tree is not merged with
// the stored one.
template <class Node>
void ReadFlags(const json& element, Node& node) {
    node.unlock = SavedFlag::Member(element, "unlock");
    node.selected = SavedFlag::Member(element, "selected");
    node.Completed = SavedFlag::Member(element, "Completed");
}

// Why the text is not our save when one of its entries is not an object (as {"Maps":[5]}),
// else empty. Such a text is refused whole: read as it stands it would close region 0, and
// the next save would make that permanent.
std::string WrongEntry(const json& doc) {
    const auto notObject = [](const char* key) {
        return std::string("an entry of \"") + key + "\" is not an object";
    };
    // Entries beyond the authored tree are checked too, so a bad surplus entry also refuses the
    // text.
    for (const json& region : ArrayMember(doc, "Maps")) {
        if (!region.is_object()) return notObject("Maps");
        for (const json& group : ArrayMember(region, "MissionGroups")) {
            if (!group.is_object()) return notObject("MissionGroups");
            for (const json& mission : ArrayMember(group, "Missions"))
                if (!mission.is_object()) return notObject("Missions");
        }
    }
    return {};
}

// Counts what a stored array holds beyond the authored records.
int Surplus(const json& stored, size_t authored) {
    // Compared before subtracting because the sizes are unsigned: 2 stored against 3 authored
    // gives 0 instead of wrapping round, and 5 against 3 gives 2.
    return stored.size() > authored ? static_cast<int>(stored.size() - authored) : 0;
}
std::string WhyUnreadable(SavedJson::Problem problem) {
    return problem == SavedJson::Problem::Malformed ? "it is not valid JSON" : "it is not a JSON object";
}
}  // namespace

MapsProgressReader::Result MapsProgressReader::Read(const std::string& text, MapsData& tree) {
    Result result;
    const SavedJson::Result parsed = SavedJson::Parse(text, kMaxDepth);
    const json& doc = parsed.doc;
    if (parsed.problem != SavedJson::Problem::None || !doc.is_object()) {
        result.readable = false;
        result.error = WhyUnreadable(parsed.problem);
        return result;
    }

    if (std::string why = WrongEntry(doc); !why.empty()) {
        result.readable = false;
        result.error = "it is not a campaign save: " + why;
        return result;
    }

    const json& maps = ArrayMember(doc, "Maps");
    // A surplus region counts as one; the groups and missions inside it are not added, since the
    // loop below never reaches them.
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
    // Dumped from the parsed text and not from the tree, so surplus entries still appear in it.
    result.document = doc.dump();
    result.spoilt = SavedJson::Describe(parsed.spoilt);
    return result;
}
