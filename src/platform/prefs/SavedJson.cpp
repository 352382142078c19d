#include "platform/prefs/SavedJson.h"

#include <optional>
#include <string>
#include <utility>

using nlohmann::json;

namespace {

// A number beyond a double's range stops the library's parser; such a token is replaced
// by this one (a valid number, followed by its position in `overflows`) and the text read
// again. The stand-in is made longer until the text does not hold it anywhere.
std::string StandInFor(std::string_view text) {
    std::string standIn = "-0e-0000000000000000";
    while (text.find(standIn) != std::string_view::npos) standIn += '0';
    return standIn;
}

std::string Quoted(const std::string& s) {
    return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Builds the document from the parser's events, leaving out what SavedJson's rules spoil.
class Builder : public nlohmann::json_sax<json> {
public:
    Builder(int maxDepth, const std::string& standIn, const std::vector<std::string>& overflows)
        : maxDepth(maxDepth), standIn(standIn), overflows(overflows) {}

    bool null() override { return Value(nullptr); }
    bool boolean(bool v) override { return Value(v); }
    bool number_integer(number_integer_t v) override { return Value(v); }
    bool number_unsigned(number_unsigned_t v) override { return Value(v); }
    bool number_float(number_float_t v, const string_t& raw) override {
        if (skipping == 0 && raw.starts_with(standIn)) {
            const size_t index = std::stoul(raw.substr(standIn.size()));
            return Spoil("= " + overflows.at(index) + " is beyond the range of a number");
        }
        return Value(v);
    }
    bool string(string_t& v) override { return Value(std::move(v)); }
    bool binary(binary_t&) override { return Value(nullptr); }  // JSON text holds none

    bool start_object(std::size_t) override { return Open(json::object()); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        if (skipping > 0) return true;
        Level& level = levels.back();
        level.key = name;
        level.twice = level.node->contains(name);
        return true;
    }

    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& e) override {
        if (e.id == 406) overflowEnd = position;  // out_of_range.406: number overflow
        overflowToken = token;
        error = e.what();
        return false;
    }

    json root;
    std::vector<SavedJson::Spoilt> spoilt;
    std::string error;
    std::optional<size_t> overflowEnd;  // where the overflowing number's text ends
    std::string overflowToken;

private:
    struct Level {
        json* node;
        std::string token;   // how the parent reaches it: a member name or a position
        std::string key;     // the member being read, in an object
        bool twice = false;  // that member was read before
    };

    // How the open container `level` reaches the value about to come.
    static std::string NextToken(const Level& level) {
        return level.node->is_object() ? level.key : std::to_string(level.node->size());
    }

    // Puts the value in its place; the slot of a container, or null when it is left out.
    json* Place(json&& v) {
        if (levels.empty()) {
            root = std::move(v);
            return &root;
        }
        Level& level = levels.back();
        if (level.node->is_array()) {
            level.node->push_back(std::move(v));
            return &level.node->back();
        }
        if (level.twice) {
            const std::string what =
                (v.is_object() && (*level.node)[level.key].is_object())
                    ? "appears twice; the entries of both are read (of one named in both, the first)"
                    : "appears twice; the first is kept";
            spoilt.push_back(At(what));
            spoilt.back().firstKept = true;
            json& first = (*level.node)[level.key];
            return v.is_object() && first.is_object() ? &first : nullptr;
        }
        return &((*level.node)[level.key] = std::move(v));
    }

    bool Value(json&& v) {
        if (skipping == 0) Place(std::move(v));
        return true;
    }

    bool Open(json&& empty) {
        if (skipping > 0) {
            ++skipping;
            return true;
        }
        if (static_cast<int>(levels.size()) >= maxDepth) {
            skipping = 1;
            return Spoil("is nested deeper than " + std::to_string(maxDepth) + " levels");
        }
        std::string token = levels.empty() ? std::string() : NextToken(levels.back());
        json* slot = Place(std::move(empty));
        if (!slot) {
            skipping = 1;  // a second value under a name: the first stays
            return true;
        }
        levels.push_back({slot, std::move(token), {}});
        return true;
    }

    bool Close() {
        if (skipping > 0)
            --skipping;
        else
            levels.pop_back();
        return true;
    }

    // The value about to come is left out (its place in an array holds null).
    bool Spoil(const std::string& what) {
        if (levels.empty()) {
            spoilt.push_back({{}, "the whole text", what});  // the document stays null
            return true;
        }
        spoilt.push_back(At(what));
        if (levels.back().node->is_array()) levels.back().node->push_back(nullptr);
        return true;
    }

    // The value about to come, named by its path.
    SavedJson::Spoilt At(const std::string& what) const {
        SavedJson::Spoilt s;
        for (size_t i = 1; i <= levels.size(); ++i) {
            const Level& parent = levels[i - 1];
            const std::string token = i < levels.size() ? levels[i].token : NextToken(parent);
            if (!s.where.empty()) s.where += ' ';
            s.where += parent.node->is_array() ? "[" + token + "]" : Quoted(token);
            s.path.push_back(token);
        }
        s.what = what;
        return s;
    }

    const int maxDepth;
    const std::string& standIn;
    const std::vector<std::string>& overflows;
    std::vector<Level> levels;  // the open containers, root first
    int skipping = 0;           // depth inside a value that is left out
};

}  // namespace

std::string SavedJson::Describe(const std::vector<Spoilt>& spoilt) {
    std::string text;
    for (const Spoilt& s : spoilt) text += (text.empty() ? "entry " : "; entry ") + s.where + " " + s.what;
    return text;
}

SavedJson::Result SavedJson::Parse(std::string_view text, int maxDepth) {
    Result result;
    const std::string standIn = StandInFor(text);
    std::vector<std::string> overflows;
    std::string patched;
    std::string_view input = text;
    try {
        for (;;) {
            Builder builder(maxDepth, standIn, overflows);
            if (json::sax_parse(input.begin(), input.end(), &builder)) {
                result.doc = std::move(builder.root);
                result.spoilt = std::move(builder.spoilt);
                return result;
            }
            const std::string& token = builder.overflowToken;
            const bool replaceable =
                builder.overflowEnd && *builder.overflowEnd >= token.size() &&
                input.compare(*builder.overflowEnd - token.size(), token.size(), token) == 0;
            if (!replaceable || static_cast<int>(overflows.size()) >= kMaxOverflows) {
                result.problem = Problem::Malformed;
                result.detail = builder.error;
                return result;
            }
            if (patched.empty()) patched = text;
            patched.replace(*builder.overflowEnd - token.size(), token.size(),
                            standIn + std::to_string(overflows.size()));
            overflows.push_back(token);
            input = patched;
        }
    } catch (const json::exception& e) {
        result.problem = Problem::Malformed;
        result.detail = e.what();
    }
    return result;
}
