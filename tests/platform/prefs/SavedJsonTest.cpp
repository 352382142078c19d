/*
 * Runs tables of texts through SavedJson::Parse with a nesting limit of 4. Text that is sound JSON
 * but holds values that can't be kept gives a document without those values and a list saying
 * where each was and what was wrong. Text that breaks the grammar gives a null document and a
 * detail message instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/prefs/SavedJson.h"

namespace {

// Nested(2) is "[[]]": the innermost array is empty, so depth counts brackets alone.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// What a text reads as, with every spoilt value as "<where> <what>" on a line of its own.
struct ParseCase {
    const char* name;
    std::string text;
    std::string doc;     // the document read, one line
    std::string spoilt;  // one line per spoilt value
};

TEST(SavedJsonTest, ASpoiltValueIsLeftOutAloneAndNamed) {
    // A dropped array element becomes null so that later indexes still hold; a dropped object
    // member goes altogether. Depth counts the outermost container as level 1: with "a" holding
    // Nested(5), the object and three arrays fill the four levels and the next array turns to
    // null.
    const ParseCase cases[] = {
        {"positions in an array hold", "[1, 1e309, 3, -1e400]", "[1,null,3,null]",
         "[1] = 1e309 is beyond the range of a number\n[3] = -1e400 is beyond the range of a number\n"},
        {"a member left out", R"({"a": {"b": [0, {"c": 1e309}]}, "d": 2})", R"({"a":{"b":[0,{}]},"d":2})",
         "\"a\" \"b\" [1] \"c\" = 1e309 is beyond the range of a number\n"},
        {"first of a name kept", R"({"a": 1, "a": [2], "b": {"x": 1}, "b": 3})", R"({"a":1,"b":{"x":1}})",
         "\"a\" appears twice; the first is kept\n\"b\" appears twice; the first is kept\n"},
        {"two objects of one name read as one", R"({"s": {"x": 1, "y": 2}, "s": {"y": 9, "z": 3}})",
         R"({"s":{"x":1,"y":2,"z":3}})",
         "\"s\" appears twice; the entries of both are read (of one named in both, the first)\n"
         "\"s\" \"y\" appears twice; the first is kept\n"},
        {"too deep", R"({"a": )" + Nested(5) + R"(, "b": 1})", R"({"a":[[[null]]],"b":1})",
         "\"a\" [0] [0] [0] is nested deeper than 4 levels\n"},
        {"a hundred thousand deep", "[" + Nested(100'000) + ", 7]", "[[[[null]]],7]",
         "[0] [0] [0] [0] is nested deeper than 4 levels\n"},
        {"a text holding the stand-in is read as it is", R"({"t": "-0e-0000000000000000", "n": 1e309})",
         R"({"t":"-0e-0000000000000000"})", "\"n\" = 1e309 is beyond the range of a number\n"},
        {"a big whole number is a float, not an error", "[99999999999999999999999]",
         "[9.999999999999999e+22]", ""},
    };
    for (const ParseCase& c : cases) {
        const SavedJson::Result r = SavedJson::Parse(c.text, 4);
        // ASSERT ends the whole test at the first case that fails to parse, since the document
        // checks below would mean nothing.
        ASSERT_EQ(r.problem, SavedJson::Problem::None) << c.name << ": " << r.detail;
        EXPECT_EQ(r.doc.dump(), c.doc) << c.name;
        std::string spoilt;
        for (const SavedJson::Spoilt& s : r.spoilt) spoilt += s.where + " " + s.what + "\n";
        EXPECT_EQ(spoilt, c.spoilt) << c.name;
    }
}

TEST(SavedJsonTest, TextThatIsNotJsonIsMalformedWhole) {
    const std::string overflows = [] {
        std::string text = "[";
        // The bound is inclusive, so the text holds kMaxOverflows + 1 overflowing numbers, one
        // more than is tolerated.
        for (int i = 0; i <= SavedJson::kMaxOverflows; ++i) text += (i ? ", " : "") + std::string("1e999");
        return text + "]";
    }();
    // Faults past a recoverable spot still count: the stray byte lies under 40 brackets, far below
    // the depth limit, and "oops" follows a number that alone would merely be dropped.
    for (const std::string& text : {std::string("[1, 2"), std::string(40, '[') + "\x01",
                                    std::string("{\"a\" 1}"), std::string("[1e309, oops]"), overflows}) {
        const SavedJson::Result r = SavedJson::Parse(text, 4);
        EXPECT_EQ(r.problem, SavedJson::Problem::Malformed) << text;
        EXPECT_TRUE(r.doc.is_null()) << text;
        EXPECT_FALSE(r.detail.empty()) << text;
    }
}

}  // namespace
