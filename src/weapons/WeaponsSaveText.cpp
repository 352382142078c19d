#include "weapons/WeaponsSaveText.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/prefs/SavedJson.h"
#include "weapons/WeaponsAsset.h"

namespace {

const char* Flag(bool value) { return value ? "\"true\"" : "\"false\""; }

// "[ a, b ]", or "[  ]" when empty.
template <class T, class Fn>
void WriteArray(std::string& out, const std::vector<T>& items, Fn writeItem) {
    out += "[ ";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ", ";
        writeItem(items[i]);
    }
    out += " ]";
}

// A stored flag: a string by the flag rule; hand-edited JSON literals by their value;
// null or absent false; any other value is non-empty text, so true.
bool FlagMember(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return false;
    if (it->is_string()) return WeaponsSaveText::ReadFlag(it->get<std::string>());
    if (it->is_boolean()) return it->get<bool>();
    return true;
}

// The array member `key` (absent = empty); false when present but not an array of objects.
bool ObjectArray(const nlohmann::json& object, const char* key, const nlohmann::json*& out,
                 std::string& why) {
    static const nlohmann::json empty = nlohmann::json::array();
    auto it = object.find(key);
    out = it == object.end() ? &empty : &*it;
    if (!out->is_array()) {
        why = std::string("\"") + key + "\" is not an array";
        return false;
    }
    for (const nlohmann::json& e : *out)
        if (!e.is_object()) {
            why = std::string("an entry of \"") + key + "\" is not an object";
            return false;
        }
    return true;
}

}  // namespace

std::string WeaponsSaveText::Write(const WeaponsAsset& asset) {
    std::string out = "{\"Weapons\":";
    WriteArray(out, asset.weaponsData, [&](const WeaponsData& category) {
        out += "{\"selected\":";
        out += Flag(category.selected);
        out += ", \"WeaponsList\":";
        WriteArray(out, category.weaponsList, [&](const WeaponsList& w) {
            out += "{\"unlock\":";
            out += Flag(w.unlock);
            out += ", \"buy\":";
            out += Flag(w.buy);
            out += ", \"selected\":";
            out += Flag(w.selected);
            out += "}";
        });
        out += "}";
    });
    out += "}";
    return out;
}

std::optional<std::vector<WeaponsSaveText::Category>> WeaponsSaveText::Read(const std::string& text,
                                                                            std::string& why) {
    const SavedJson::Result parsed = SavedJson::Parse(text, maxDepth);
    if (parsed.problem == SavedJson::Problem::tooDeep) {
        why = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    }
    if (parsed.problem == SavedJson::Problem::malformed) {
        why = "not valid JSON";
        return std::nullopt;
    }
    const nlohmann::json& root = parsed.doc;
    if (!root.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    const nlohmann::json* categories = nullptr;
    if (!ObjectArray(root, "Weapons", categories, why)) return std::nullopt;
    std::vector<Category> out;
    for (const nlohmann::json& c : *categories) {
        Category category;
        category.selected = FlagMember(c, "selected");
        const nlohmann::json* weapons = nullptr;
        if (!ObjectArray(c, "WeaponsList", weapons, why)) return std::nullopt;
        for (const nlohmann::json& w : *weapons)
            category.weapons.push_back(
                {FlagMember(w, "unlock"), FlagMember(w, "buy"), FlagMember(w, "selected")});
        out.push_back(std::move(category));
    }
    return out;
}

bool WeaponsSaveText::ReadFlag(const std::string& value) {
    std::string lower = value;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return std::tolower(ch); });
    if (lower == "false") return false;
    return !lower.empty();
}
