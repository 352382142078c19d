/*
 * Feeds extreme JSON values through the real path from disk to component: each case is written as
 * a scene in a temporary folder, opened as content and built into a staging scene. Either the
 * build succeeds and an optional check reads the component, or it fails with exactly one expected
 * error line. The wording of that line tells which stage refused the input, since the parser
 * reports a path from the root and the loader names object, component and field.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ContentTestTypes.h"
#include "platform/engine/Engine.h"
#include "support/HugeText.h"

namespace {

// A scene whose one object "Hero" holds a CtEverything with the given JSON members.
std::string HeroScene(const std::string& members) {
    return R"({"objects": [{"name": "Hero", "components": [{"type": "CtEverything", )" + members + "}]}]}";
}

// Gives a well-formed array nested `levels` deep: Nested(3) is "[[[]]]". The innermost array is
// empty, so only the depth can be at issue.
std::string Nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

std::string Repeated(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

// One 64 MB case per reader: the others show the same cut on 1 MB, at a fraction of the cost.
const std::string kHugeShown = "\"" + std::string(80, 'a') + "...\" (67108864 bytes)";
// 1u << 20 is 1048576 characters, the number from which the column and byte counts in the last
// case follow.
const std::string kLongText(1u << 20, 'a');

// Refusals while parsing name the member by its path from the file's root; refusals while
// loading name the object, component and field.
const std::string kParsed = "content/scenes/S.json: field \"objects[0].components[0].";
// Both prefixes stop where the field name begins, and the cases close the quote themselves. They
// stand above the table because globals in one source file are initialised from top to bottom and
// the table copies their text.
const std::string kLoaded = "content/scenes/S.json: object \"Hero\", component \"CtEverything\", field ";
const std::string kModes = "expected one of \"Idle\", \"Patrol\", \"Hunt\", found ";

struct HostileCase {
    const char* label;
    std::string members;
    std::string expected;                                 // every error line; empty when the scene loads
    std::function<void(const CtEverything&)> check = {};  // what a scene that loads holds
};

// googletest finds this by argument lookup, so it must share the namespace of HostileCase. A
// failure then prints the label instead of the raw bytes of the struct.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.label; }

const HostileCase kHostileCases[] = {
    {"OverflowingDouble", R"("speed": 1e309)",
     kParsed + "speed\": the number 1e309 is out of range (beyond ±1.8e308)"},
    {"OverflowingNegativeDoubleInAnArray", R"("numbers": [1, -1e309])",
     kParsed + "numbers[1]\": the number -1e309 is out of range (beyond ±1.8e308)"},
    {"OverflowUnderAnUnknownKey", R"("notAField": {"deeper": 1e400})",
     kParsed + "notAField.deeper\": the number 1e400 is out of range (beyond ±1.8e308)"},
    {"BeyondInt64", R"("count": 9223372036854775808)",
     kLoaded + "\"count\": expected a whole number in -2147483648..2147483647, found 9223372036854775808"},
    {"NegativeZero", R"("count": -0, "speed": -0)", "",
     [](const CtEverything& e) {
         // A negative zero compares equal to zero, so these checks accept either sign.
         EXPECT_EQ(e.count, 0);
         EXPECT_EQ(e.speed, 0.0f);
     }},
    {"NaNAsText", R"("speed": "NaN")", kLoaded + "\"speed\": expected a number, found a string"},
    {"NaNLiteral", R"("speed": NaN)",
     "content/scenes/S.json: malformed JSON: parse error at line 1, column 80: syntax error while parsing "
     "value - "
     "invalid literal; last read: '\"speed\": N'"},
    // Five levels lead to the field: the file, "objects", the object, "components", the component.
    {"NestingAtTheCap", "\"grid\": " + Nested(59),
     kLoaded + "\"grid[0][0]\": expected a number, found an array"},
    {"NestingOverTheCap", "\"grid\": " + Nested(60),
     kParsed + "grid" + Repeated("[0]", 59) + "\": nesting deeper than 64 levels"},
    {"LongString", "\"label\": \"" + kLongText + "\"", "",
     [](const CtEverything& e) { EXPECT_EQ(e.label, kLongText); }},
    {"HugeEnumName", "\"mode\": \"" + kHugeToken + "\"", kLoaded + "\"mode\": " + kModes + kHugeShown},
    {"ControlBytesInAName", R"("mode": "Hunt\u0000\n")",
     kLoaded + "\"mode\": " + kModes + "\"Hunt\\x00\\x0a\""},
    {"LongStringWithARawControlByte", "\"label\": \"" + kLongText + "\x01\"",
     "content/scenes/S.json: malformed JSON: parse error at line 1, column 1048657: syntax error while "
     "parsing "
     "value - invalid string: control character U+0001 (SOH) must be escaped to \\u0001; last read: '\"" +
         std::string(79, 'a') + "... (1048585 bytes)'"},
};

class HostileContentTest : public ::testing::TestWithParam<HostileCase> {};

// The engine holds a pointer to the folder and is declared after it, so it is destroyed first,
// while the folder still exists. The joined text is compared whole, which also catches a second,
// unexpected error line.
TEST_P(HostileContentTest, IsAContentErrorNamingTheFieldOrLoads) {
    const HostileCase& c = GetParam();
    TempContent files;
    files.Write("scenes/S.json", HeroScene(WithHugeText(c.members)));
    ContentFolder folder;
    files.Open(folder);
    Engine engine;
    engine.SetContent(&folder);
    Scene staging("S", Scene::Kind::Templates);
    std::vector<std::string> errors;
    const bool loaded = folder.BuildScene("S", staging, errors);
    EXPECT_EQ(JoinedLines(errors), c.expected.empty() ? "" : c.expected + "\n");
    EXPECT_EQ(loaded, c.expected.empty());
    if (loaded && c.check) c.check(*staging.roots.front()->GetComponent<CtEverything>());
}

// The labels become test names, so each must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Inputs, HostileContentTest, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
