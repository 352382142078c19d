#include "platform/content/JsonFile.h"

#include <fstream>

using nlohmann::json;

namespace {

// Builds the document from the library's parse events. The library's own builder with
// a callback rescans the enclosing array at the end of every object (quadratic in long
// arrays) and cannot say where a number overflowed; this one tracks the member being
// read so that every refusal names it.
class DocumentBuilder {
public:
    DocumentBuilder(json& root, JsonFile::DuplicateKeys& duplicates) : root_(root), duplicates_(duplicates) {}

    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(json::number_integer_t v) { return Add(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Add(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Add(v); }
    bool string(json::string_t& v) { return Add(std::move(v)); }
    bool binary(json::binary_t& v) { return Add(std::move(v)); }  // never in JSON text

    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool key(json::string_t& k) {
        Frame& f = frames_[depth_ - 1];
        if (f.node->contains(k)) f.duplicates.push_back(k);
        f.key = std::move(k);
        return true;
    }
    bool end_object() {
        Frame& f = frames_[--depth_];
        if (!f.duplicates.empty()) duplicates_[f.node->get_ptr<const json::object_t*>()] = f.duplicates;
        return true;
    }
    bool end_array() {
        --depth_;
        return true;
    }

    bool parse_error(std::size_t, const std::string& lastToken, const json::exception& e) {
        if (e.id == 406) {  // number overflow: the lexer read a well-formed number beyond a double
            errorField_ = MemberPath();
            errorMessage_ =
                "the number " + ContentReport::Shorten(lastToken) + " is out of range (beyond ±1.8e308)";
        } else {
            errorMessage_ = "malformed JSON: " + Readable(e.what(), lastToken);
        }
        return false;
    }

    const std::string& ErrorField() const { return errorField_; }
    const std::string& ErrorMessage() const { return errorMessage_; }

private:
    struct Frame {
        json* node = nullptr;
        std::string key;  // of the member being read, in an object
        std::vector<std::string> duplicates;
    };

    // Where the next value goes: the root, the end of the open array, or the open object's key.
    json* Place(json&& value) {
        if (depth_ == 0) {
            root_ = std::move(value);
            return &root_;
        }
        Frame& f = frames_[depth_ - 1];
        if (f.node->is_array()) {
            auto& array = f.node->get_ref<json::array_t&>();
            array.push_back(std::move(value));
            return &array.back();
        }
        json& slot = (*f.node)[f.key];  // a repeated key keeps the last value, as the library does
        slot = std::move(value);
        return &slot;
    }
    template <class T>
    bool Add(T&& value) {
        Place(json(std::forward<T>(value)));
        return true;
    }
    bool Open(json&& container) {
        if (depth_ >= size_t(JsonFile::kMaxDepth)) {
            errorField_ = MemberPath();
            errorMessage_ = "nesting deeper than " + std::to_string(JsonFile::kMaxDepth) + " levels";
            return false;
        }
        json* node = Place(std::move(container));
        // The frames are reused between containers so parsing does not allocate per object.
        if (frames_.size() == depth_) frames_.emplace_back();
        Frame& f = frames_[depth_++];
        f.node = node;
        f.key.clear();
        f.duplicates.clear();
        return true;
    }

    // "levels[2].count": the member being read, as the loader names fields. In an array the
    // member is the element just opened, or, innermost, the one about to be added.
    std::string MemberPath() const {
        std::string out;
        for (size_t i = 0; i < depth_; ++i) {
            const Frame& f = frames_[i];
            if (f.node->is_array()) {
                const size_t count = f.node->size();
                out += "[" + std::to_string(i + 1 < depth_ ? count - 1 : count) + "]";
            } else if (!f.key.empty()) {
                out += (out.empty() ? "" : ".") + f.key;
            }
        }
        return out;
    }

    // "[json.exception.parse_error.101] parse error at line 1, ...; last read: '<token>'..." ->
    // "parse error at line 1, ...", with the token (a whole string, maybe megabytes) cut short.
    static std::string Readable(const std::string& what, const std::string& lastToken) {
        std::string text = what;
        if (text.rfind("[json.exception.", 0) == 0)
            if (size_t close = text.find("] "); close != std::string::npos) text.erase(0, close + 2);
        const std::string marker = "; last read: '";
        if (size_t at = text.find(marker + lastToken + "'"); at != std::string::npos)
            text.replace(at + marker.size(), lastToken.size(), ContentReport::Shorten(lastToken));
        return text;
    }

    json& root_;
    JsonFile::DuplicateKeys& duplicates_;
    std::vector<Frame> frames_;
    size_t depth_ = 0;
    std::string errorField_;
    std::string errorMessage_;
};

}  // namespace

bool JsonFile::Load(const std::filesystem::path& path, ContentReport& report) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
    std::string text(size > 0 ? size_t(size) : 0, '\0');
    if (size < 0 || !in.seekg(0) || !in.read(text.data(), size)) {
        report.Error("", "cannot be read");
        return false;
    }
    return Parse(text, report);
}

bool JsonFile::Parse(std::string_view text, ContentReport& report) {
    duplicates_.clear();
    root_ = nullptr;
    DocumentBuilder builder(root_, duplicates_);
    if (json::sax_parse(text.begin(), text.end(), &builder)) return true;
    duplicates_.clear();
    root_ = nullptr;
    report.Error(builder.ErrorField(), builder.ErrorMessage());
    return false;
}

std::vector<std::string> JsonFile::TakeDuplicates(const json& object) {
    if (duplicates_.empty()) return {};
    auto it = duplicates_.find(object.get_ptr<const json::object_t*>());
    if (it == duplicates_.end()) return {};
    std::vector<std::string> keys = std::move(it->second);
    duplicates_.erase(it);
    return keys;
}

void JsonFile::ReportRemaining(ContentReport& report) {
    for (auto& [object, keys] : duplicates_)
        for (auto& key : keys)
            report.Error("",
                         "duplicate key " + ContentReport::Quote(key) + " (only the last one would count)");
    duplicates_.clear();
}
