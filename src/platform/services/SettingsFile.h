#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class ContentFolder;

// settings.json of the content folder: checked like any content file (every field typed,
// unknown keys refused, "bootScene" naming a scene of the folder) before `Settings`
// installs it.
class SettingsFile {
public:
    static constexpr const char* kFileName = "settings.json";

    // Every error of the file, one line each (empty when it is sound); the file's tree
    // goes to `out` either way (null when it cannot be parsed).
    static std::vector<std::string> Read(ContentFolder& content, nlohmann::json& out);
};
