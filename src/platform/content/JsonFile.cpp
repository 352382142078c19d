#include "platform/content/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

struct TooDeep {};

// Tracks the keys of every open object while the parser runs.
class KeyTracker {
public:
    explicit KeyTracker(std::unordered_map<const nlohmann::json::object_t*, std::vector<std::string>>& out)
        : out_(out) {}

    bool operator()(int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        switch (event) {
            case E::object_start:
            case E::array_start:
                if (depth >= JsonFile::maxDepth) throw TooDeep{};
                if (event == E::object_start) Push();
                break;
            case E::key: {
                auto& keys = open_[level_ - 1];
                const auto& key = parsed.get_ref<const std::string&>();
                if (std::find(keys.begin(), keys.end(), key) == keys.end())
                    keys.push_back(key);
                else
                    dupes_[level_ - 1].push_back(key);
                break;
            }
            case E::object_end:
                Pop(parsed);
                break;
            default:
                break;
        }
        return true;
    }

private:
    void Push() {
        // The lists are reused between objects so parsing does not allocate per object.
        if (open_.size() == level_) {
            open_.emplace_back();
            dupes_.emplace_back();
        }
        open_[level_].clear();
        dupes_[level_].clear();
        ++level_;
    }
    void Pop(nlohmann::json& object) {
        --level_;
        if (!dupes_[level_].empty()) out_[object.get_ptr<const nlohmann::json::object_t*>()] = dupes_[level_];
    }

    std::unordered_map<const nlohmann::json::object_t*, std::vector<std::string>>& out_;
    std::vector<std::vector<std::string>> open_;
    std::vector<std::vector<std::string>> dupes_;
    size_t level_ = 0;
};

// "[json.exception.parse_error.101] parse error at line 1, ..." -> "parse error at line 1, ..."
std::string WithoutLibraryPrefix(const std::string& what) {
    if (what.rfind("[json.exception.", 0) != 0) return what;
    size_t close = what.find("] ");
    return close == std::string::npos ? what : what.substr(close + 2);
}

}  // namespace

bool JsonFile::Load(const std::filesystem::path& path, ContentReport& report) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report.Error("", "cannot be read");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), report);
}

bool JsonFile::Parse(std::string_view text, ContentReport& report) {
    duplicates_.clear();
    root_ = nullptr;
    KeyTracker tracker(duplicates_);
    try {
        root_ = nlohmann::json::parse(text.begin(), text.end(), std::ref(tracker));
    } catch (const TooDeep&) {
        duplicates_.clear();
        report.Error("", "nesting deeper than " + std::to_string(maxDepth) + " levels");
        return false;
    } catch (const nlohmann::json::exception& e) {
        duplicates_.clear();
        report.Error("", "malformed JSON: " + WithoutLibraryPrefix(e.what()));
        return false;
    }
    return true;
}

std::vector<std::string> JsonFile::TakeDuplicates(const nlohmann::json& object) {
    if (duplicates_.empty()) return {};
    auto it = duplicates_.find(object.get_ptr<const nlohmann::json::object_t*>());
    if (it == duplicates_.end()) return {};
    std::vector<std::string> keys = std::move(it->second);
    duplicates_.erase(it);
    return keys;
}

void JsonFile::ReportRemaining(ContentReport& report) {
    for (auto& [object, keys] : duplicates_)
        for (auto& key : keys)
            report.Error("", "duplicate key \"" + key + "\" (only the last one would count)");
    duplicates_.clear();
}
