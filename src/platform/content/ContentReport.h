#pragma once
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// The errors found in one content file, each a complete line that names the file and,
// where known, the object (path from the file's roots), the component and the field:
//   content/scenes/Menu.json: object "Canvas/MainMenu", component "Button",
//   field "interactable": expected a bool, found a string
// Loading carries on after an error so one pass reports everything; repeats are dropped.
class ContentReport {
public:
    explicit ContentReport(std::string file) : file_(std::move(file)) {}

    const std::string& File() const { return file_; }
    // Context for the following errors; empty clears it.
    void SetObject(std::string path) { object_ = std::move(path); }
    void SetComponent(std::string type) { component_ = std::move(type); }

    // `field` is a field path such as "levels[2].count"; empty for none.
    void Error(const std::string& field, const std::string& message);
    // A line that is already complete (an error of another file this one depends on).
    void AddLine(const std::string& line);
    void AddLines(const std::vector<std::string>& lines);

    // Authored text as a message shows it: control bytes escaped, and cut to a readable
    // length (a content string may be megabytes long). Quote adds the double quotes.
    static std::string Shorten(std::string_view text, size_t shown = 80);
    static std::string Quote(std::string_view text);

    bool Ok() const { return lines_.empty(); }
    const std::vector<std::string>& Lines() const { return lines_; }
    std::string Joined() const;

private:
    std::string file_;
    std::string object_;
    std::string component_;
    std::vector<std::string> lines_;
    std::unordered_set<std::string> seen_;
};
