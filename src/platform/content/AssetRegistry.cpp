/*
 * Keeps the registered asset types in two tables, from name to entry and from record type to name,
 * so a lookup by record type takes two steps and ends in ByName. The tables are built on first
 * use, because SNIPER_ASSET registers from static initialisers, whose order across .cpp files is
 * not fixed.
 */
#include "platform/content/AssetRegistry.h"

#include <algorithm>
#include <unordered_map>

namespace {
struct Tables {
    std::unordered_map<std::string, AssetRegistry::Entry> byName;
    std::unordered_map<std::type_index, std::string> recordToName;
};
Tables& GetTables() {
    static Tables t;
    return t;
}
}  // namespace

void AssetRegistry::Add(Entry entry) {
    auto& t = GetTables();
    t.recordToName.insert_or_assign(entry.recordType, entry.name);
    // Copied out first, because the entry holding the name is moved in the same call.
    std::string name = entry.name;
    t.byName.insert_or_assign(std::move(name), std::move(entry));
}

const AssetRegistry::Entry* AssetRegistry::ByName(const std::string& name) {
    auto& t = GetTables();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : &it->second;
}

const AssetRegistry::Entry* AssetRegistry::ByRecordType(std::type_index recordType) {
    auto& t = GetTables();
    auto it = t.recordToName.find(recordType);
    return it == t.recordToName.end() ? nullptr : ByName(it->second);
}

std::vector<std::string> AssetRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, e] : GetTables().byName) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}
