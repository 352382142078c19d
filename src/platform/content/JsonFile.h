#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/content/ContentReport.h"

// One parsed content file. Parsing is stricter than the JSON library alone: nesting is
// capped (deep documents crash the library later on copy or dump), a number too large
// for a double is refused with the path of its member, and duplicate keys, which the
// library resolves silently to the last one, are recorded so the loader can report them
// where it meets the object that holds them.
class JsonFile {
public:
    static constexpr int kMaxDepth = 64;

    // Reads and parses `path`; false (with the reason in `report`) when the file cannot
    // be read or is not well-formed JSON. Duplicate keys do not fail the parse.
    bool Load(const std::filesystem::path& path, ContentReport& report);
    bool Parse(std::string_view text, ContentReport& report);

    const nlohmann::json& Root() const { return root_; }
    // Keys that appeared more than once in `object` (the last one was kept). Each is
    // handed out once, so a later ReportRemaining names only the ones nobody took.
    std::vector<std::string> TakeDuplicates(const nlohmann::json& object);
    void ReportRemaining(ContentReport& report);

    // Keyed by the object's own key table, whose address survives moves of the values.
    using DuplicateKeys = std::unordered_map<const nlohmann::json::object_t*, std::vector<std::string>>;

private:
    nlohmann::json root_;
    DuplicateKeys duplicates_;
};
