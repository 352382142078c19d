/*
 * Turns the catalogue's ownership flags into one line of JSON and back. Write builds the text by
 * hand, because the spacing and the quoted flags are part of the saved form. Read parses with
 * SavedJson and returns plain flags in stored order without touching the catalogue, so the caller
 * decides how to apply them. Both sides match weapons by position alone, since neither names nor
 * ids are stored.
 */
#include "weapons/WeaponsSaveText.h"

#include <nlohmann/json.hpp>

#include "platform/prefs/SavedFlag.h"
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

// The array member `key` (absent = empty); false when present but not an array of objects.
bool ObjectArray(const nlohmann::json& object, const char* key, const nlohmann::json*& out,
                 std::string& why) {
    // Static because the caller keeps the pointer after this function returns; a local array would
    // be gone by then.
    static const nlohmann::json empty = nlohmann::json::array();
    auto it = object.find(key);
    out = it == object.end() ? &empty : &*it;
    if (!out->is_array()) {
        why = std::string("\"") + key + "\" is not an array";
        return false;
    }
    // Checked for the whole array up front, so Read can look up members in each entry without
    // testing its type again.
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
    const SavedJson::Result parsed = SavedJson::Parse(text, kMaxDepth);
    // Only malformed text is refused here. Other problems leave a usable document, and reading
    // goes on with what is left.
    if (parsed.problem == SavedJson::Problem::Malformed) {
        why = "not valid JSON";
        return std::nullopt;
    }
    // The array pointers below lead into this document, so parsed has to live until the loops are
    // done.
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
        category.selected = SavedFlag::Member(c, "selected");
        const nlohmann::json* weapons = nullptr;
        if (!ObjectArray(c, "WeaponsList", weapons, why)) return std::nullopt;
        for (const nlohmann::json& w : *weapons)
            category.weapons.push_back({SavedFlag::Member(w, "unlock"), SavedFlag::Member(w, "buy"),
                                        SavedFlag::Member(w, "selected")});
        out.push_back(std::move(category));
    }
    // Set on success too: a caller that must know whether something was dropped has to test why as
    // well as the result, as SaveGame does.
    why = SavedJson::Describe(parsed.spoilt);
    return out;
}
