#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "fuzz/ScratchFolder.h"
#include "platform/prefs/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const fs::path& Folder() {
    static const ScratchFolder dir("prefs");
    return dir.path;
}

// Every entry as the file spelled it: a key given once, under "ints" with a whole
// number in range or under "strings" with a text. Duplicates and the rest are left to the
// store's own rules.
struct Entries {
    std::vector<std::pair<std::string, int32_t>> ints;
    std::vector<std::pair<std::string, std::string>> strings;
    std::vector<std::string> keys;  // every key of either section, valid or not
};

// How often each name is given in the file, counted as it is parsed: the top-level names
// under "", the entries of a section under its name. One pass, so a large input costs no
// more than its parse.
using NameCounts = std::map<std::pair<std::string, std::string>, int>;

nlohmann::json ParseCounting(const std::string& text, NameCounts& counts) {
    std::string section;
    nlohmann::json::parser_callback_t count = [&](int depth, nlohmann::json::parse_event_t event,
                                                  nlohmann::json& parsed) {
        if (event != nlohmann::json::parse_event_t::key || depth > 2) return true;
        const std::string& name = parsed.get_ref<const std::string&>();
        if (depth == 1) section = name;
        ++counts[{depth == 1 ? "" : section, name}];
        return true;
    };
    return nlohmann::json::parse(text, count, false);
}

Entries EntriesOf(const std::string& text) {
    Entries out;
    NameCounts counts;
    const nlohmann::json doc = ParseCounting(text, counts);
    if (!doc.is_object()) return out;
    auto once = [&](const std::string& section, const std::string& name) {
        return counts[{section, name}] == 1;
    };
    if (auto it = doc.find("ints"); it != doc.end() && it->is_object() && once("", "ints")) {
        for (const auto& [key, value] : it->items()) {
            out.keys.push_back(key);
            if (!value.is_number_integer() || !once("ints", key)) continue;
            const bool fits = value.is_number_unsigned()
                                  ? value.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                                  : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                        value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
            if (fits) out.ints.emplace_back(key, static_cast<int32_t>(value.get<int64_t>()));
        }
    }
    if (auto it = doc.find("strings"); it != doc.end() && it->is_object() && once("", "strings")) {
        for (const auto& [key, value] : it->items()) {
            out.keys.push_back(key);
            if (value.is_string() && once("strings", key))
                out.strings.emplace_back(key, value.get<std::string>());
        }
    }
    return out;
}

}  // namespace

// Any prefs.json opens without a crash; a file the store cannot use, whole or in part, is
// kept aside byte for byte (once); every valid entry loads as written (the two saved
// progress texts among them); and nothing the store read is lost or changed by a save.
void FuzzTargets::PreferenceFile(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    std::ofstream(Folder() / "prefs.json", std::ios::binary) << text;

    PreferenceStore store = PreferenceStore::Open(Folder());
    const bool usable = fs::exists(Folder() / "prefs.json");
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(Folder())) {
        if (!entry.path().filename().string().starts_with("prefs.json.corrupt-")) continue;
        FUZZ_CHECK(!keptAside && ReadAll(entry.path()) == text);
        keptAside = true;
    }
    FUZZ_CHECK(usable || keptAside);
    // A file unusable as a whole (a section that is no object, say) leaves no prefs.json:
    // the store starts from defaults, even for the entries of its sound section.
    const Entries entries = EntriesOf(text);
    for (const auto& [key, value] : entries.ints) FUZZ_CHECK(store.GetInt(key) == (usable ? value : 0));
    for (const auto& [key, value] : entries.strings)
        FUZZ_CHECK(store.GetString(key) == (usable ? value : std::string()));

    std::vector<std::string> keys = entries.keys;
    keys.insert(keys.end(), {"SaveMapData", "SaveWeaponsData", "TotalCash", "TotalGold"});
    // The probe's own write first, so what is expected back is the store as it saves (the
    // file may name the probe's key too).
    store.SetInt("FuzzProbe", 1);
    std::vector<std::pair<int32_t, std::string>> before;
    for (const std::string& key : keys) before.emplace_back(store.GetInt(key), store.GetString(key));
    FUZZ_CHECK(store.Flush());
    PreferenceStore again = PreferenceStore::Open(Folder());
    FUZZ_CHECK(again.GetInt("FuzzProbe") == 1);
    for (size_t i = 0; i < keys.size(); ++i) {
        FUZZ_CHECK(again.GetInt(keys[i]) == before[i].first);
        FUZZ_CHECK(again.GetString(keys[i]) == before[i].second);
    }
}
