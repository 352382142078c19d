#include "platform/content/ContentReport.h"

void ContentReport::Error(const std::string& field, const std::string& message) {
    std::string line = file_ + ":";
    const char* sep = " ";
    if (!object_.empty()) {
        line += sep + ("object \"" + object_ + "\"");
        sep = ", ";
    }
    if (!component_.empty()) {
        line += sep + ("component \"" + component_ + "\"");
        sep = ", ";
    }
    if (!field.empty()) line += sep + ("field \"" + field + "\"");
    line += (object_.empty() && component_.empty() && field.empty()) ? " " : ": ";
    line += message;
    AddLine(line);
}

void ContentReport::AddLine(const std::string& line) {
    if (seen_.insert(line).second) lines_.push_back(line);
}

void ContentReport::AddLines(const std::vector<std::string>& lines) {
    for (const auto& l : lines) AddLine(l);
}

std::string ContentReport::Joined() const {
    std::string out;
    for (const auto& l : lines_) {
        if (!out.empty()) out += '\n';
        out += l;
    }
    return out;
}
