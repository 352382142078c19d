/*
 * Maps content names to component factories, and C++ types to those names. Registration fills both
 * maps during static initialisation, and a lookup by type goes through the name to reach the same
 * entry.
 */
#include "platform/engine/ComponentRegistry.h"

#include <algorithm>
#include <vector>

namespace {
struct Tables {
    std::unordered_map<std::string, ComponentRegistry::Entry> byName;
    std::unordered_map<std::type_index, std::string> typeToName;
};
// Created on first use, because registrations in other source files may run before this file's own
// statics are initialised.
Tables& GetTables() {
    static Tables t;
    return t;
}
}  // namespace

void ComponentRegistry::Add(std::type_index type, Entry entry) {
    auto& t = GetTables();
    // Must come before the move below, which takes the entry's name with it.
    t.typeToName[type] = entry.name;
    t.byName[entry.name] = std::move(entry);
}

const ComponentRegistry::Entry* ComponentRegistry::ByName(const std::string& name) {
    auto& t = GetTables();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : &it->second;
}

const ComponentRegistry::Entry* ComponentRegistry::ByType(std::type_index type) {
    auto& t = GetTables();
    auto it = t.typeToName.find(type);
    return it == t.typeToName.end() ? nullptr : ByName(it->second);
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, e] : GetTables().byName) out.push_back(name);
    // A hash map has no useful order, so sorting keeps the result stable.
    std::sort(out.begin(), out.end());
    return out;
}
