/*
 * Checks that reading content/settings.json names the bad field by its full path in an exact error
 * text, and that a sound file gives no error lines. Table rows supply members that are spliced in
 * after a valid bootScene, written to a temporary content folder and read back through
 * SettingsFile::Read. Separate tests cover bootScene itself, a link that leads out of the folder,
 * and the real settings.
 */
#include <gtest/gtest.h>

#include "../content/ContentTestTypes.h"
#include "platform/services/SettingsFile.h"
#include "support/HugeText.h"

namespace {

// Nested(2) gives "[[]]", so the argument is the number of list levels.
std::string Nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

std::string Repeated(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

const std::string kField = "content/settings.json: field ";

// One row of the table. The settings text goes straight after a comma in the JSON, so it must hold
// at least one member and must not begin with a comma of its own.
struct SettingsCase {
    // Also becomes the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* label;
    std::string settings;  // members after "bootScene"
    std::string expected;  // every error line; empty when the file is sound
};

// GoogleTest finds this by argument type and uses it to print a parameter. Printing just the label
// keeps the megabyte-long string of one row out of the output.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.label; }

// The table uses kField, so kField must stay defined above it: both are built at start-up in order
// of definition. For nesting, the file and "keyBindings" take two levels, so Nested(62) reaches 64
// and fails only on the type of the first element. Nested(63) reaches 65, and the level over the
// cap sits 62 indexes below Fire. In BeyondInt64 the value is 2^63, one more than a signed 64-bit
// integer holds; it is accepted for showSeconds and refused for gameId only because a string is
// expected there.
const SettingsCase kSettingsCases[] = {
    {"Sound", R"("packageId": "com.example", "links": {"moreGamesURL": "https://x"}, "ads": {"testAds": true,
       "videoNetwork": {"results": ["Finished", "Skipped"]}}, "keyBindings": {"Fire": ["Mouse Left"]})",
     ""},
    {"PackageIdNotAString", R"("packageId": 5)", kField + "\"packageId\": expected a string, found a number"},
    {"LinksNotAnObject", R"("links": "x")",
     kField + "\"links\": expected an object with the record's fields, found a string"},
    {"AdsAnArray", R"("ads": [])",
     kField + "\"ads\": expected an object with the record's fields, found an array"},
    {"UnknownKey", R"("links": {"moreGames": "https://x"})",
     kField +
         "\"links.moreGames\": unknown field (fields: storePrefix, developerPage, privacyPolicy, shareText, "
         "shareLinkPrefix, rateLinkPrefix, moreGamesURL)"},
    {"ResultNotInTheList", R"("ads": {"videoNetwork": {"results": ["Finishd"]}})",
     kField + "\"ads.videoNetwork.results[0]\": expected one of \"Failed\", \"Skipped\", \"Finished\", found "
              "\"Finishd\""},
    {"KeyBindingsNotAnObject", R"("keyBindings": ["Z"])",
     kField + "\"keyBindings\": expected an object of button names to lists of key names, found an array"},
    {"KeyBindingNotAList", R"("keyBindings": {"Zoom": "Z"})",
     kField + "\"keyBindings.Zoom\": expected a list of key names such as [\"Z\", \"Mouse Right\"], found a "
              "string"},
    {"OverflowingDouble", R"("ads": {"mobileNetwork": {"banner": {"latency": 1e309}}})",
     kField + "\"ads.mobileNetwork.banner.latency\": the number 1e309 is out of range (beyond ±1.8e308)"},
    {"OverflowingNegativeDouble", R"("ads": {"mobileNetwork": {"rewarded": {"fillRate": -1e309}}})",
     kField + "\"ads.mobileNetwork.rewarded.fillRate\": the number -1e309 is out of range (beyond ±1.8e308)"},
    {"OverflowUnderAnUnknownKey", R"("later": {"x": 1e400})",
     kField + "\"later.x\": the number 1e400 is out of range (beyond ±1.8e308)"},
    {"BeyondInt64",
     R"("ads": {"gameId": 9223372036854775808, "videoNetwork": {"showSeconds": 9223372036854775808}})",
     kField + "\"ads.gameId\": expected a string, found a number"},
    {"NegativeZero", R"("ads": {"mobileNetwork": {"banner": {"latency": -0, "fillRate": -0.0}}})", ""},
    {"NaNAsText", R"("ads": {"videoNetwork": {"readyLatency": "NaN"}})",
     kField + "\"ads.videoNetwork.readyLatency\": expected a number, found a string"},
    // Three levels lead to a key list: the file, "keyBindings" and the list itself.
    {"NestingAtTheCap", "\"keyBindings\": {\"Fire\": " + Nested(62) + "}",
     kField + "\"keyBindings.Fire[0]\": expected a key name, found an array"},
    {"NestingOverTheCap", "\"keyBindings\": {\"Fire\": " + Nested(63) + "}",
     kField + "\"keyBindings.Fire" + Repeated("[0]", 62) + "\": nesting deeper than 64 levels"},
    {"LongString", "\"packageId\": \"" + std::string(1u << 20, 'a') + "\"", ""},
    {"HugeEnumName", R"("ads": {"videoNetwork": {"results": [")" + kHugeToken + "\"]}}",
     kField +
         "\"ads.videoNetwork.results[0]\": expected one of \"Failed\", \"Skipped\", \"Finished\", found \"" +
         std::string(80, 'a') + "...\" (67108864 bytes)"},
};

class SettingsFileTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFileTest, IsCheckedLikeContent) {
    const SettingsCase& c = GetParam();
    TempContent files;
    // Boot.json has to exist because bootScene is checked against the folder's scenes; without it
    // each row would gain an extra error line. The huge text is put in here, at run time, so the
    // table holds just a short token for it.
    files.WriteAll({{"scenes/Boot.json", R"({"objects": []})"},
                    {"settings.json", R"({"bootScene": "Boot", )" + WithHugeText(c.settings) + "}"}});
    ContentFolder folder;
    files.Open(folder);
    nlohmann::json settings;
    // JoinedLines ends each error with a line break, which the table leaves out, so it is added
    // back unless no error is expected. Comparing the whole text also catches surplus errors.
    EXPECT_EQ(JoinedLines(SettingsFile::Read(folder, settings)), c.expected.empty() ? "" : c.expected + "\n");
    if (c.expected.empty()) {
        EXPECT_EQ(settings.value("bootScene", ""), "Boot");
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsFileTest, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(SettingsFile, BootSceneMustNameASceneOfTheFolder) {
    TempContent files;
    ContentFolder folder;
    files.Open(folder);
    nlohmann::json settings;
    // The name "../x" must be refused for its form, not reported as a missing scene, so the form
    // is checked before the lookup. The last row is no object at all, so its message names no
    // field.
    for (const auto& [text, expected] : std::initializer_list<std::pair<const char*, std::string>>{
             {R"({"packageId": "x"})", kField + "\"bootScene\": missing: the name of the first scene"},
             {R"({"bootScene": "Nowhere"})",
              kField + "\"bootScene\": no scene \"Nowhere\" (content/scenes/Nowhere.json does not exist)"},
             {R"({"bootScene": "../x"})",
              kField +
                  "\"bootScene\": scene name \"../x\" is not a plain name (letters, digits, '_' and '-')"},
             {"[1, 2]", "content/settings.json: expected a JSON object of fields, found an array"}}) {
        // The folder was opened before this write and stays open over the loop, so Read must take
        // the file as it is on disk at each call.
        files.Write("settings.json", text);
        EXPECT_EQ(JoinedLines(SettingsFile::Read(folder, settings)), expected + "\n") << text;
    }
}

TEST(SettingsFile, ALinkOutOfTheFolderIsRefused) {
    TempContent files;
    // Lands beside the content folder, not in it. The target is well-formed JSON, so the refusal
    // comes from where the link leads and not from what it holds.
    files.Write("../settings.json", R"({"bootScene": "Boot"})");
    std::filesystem::create_symlink(files.Dir().parent_path() / "settings.json",
                                    files.Dir() / "settings.json");
    ContentFolder folder;
    files.Open(folder);
    nlohmann::json settings;
    EXPECT_EQ(JoinedLines(SettingsFile::Read(folder, settings)),
              "content/settings.json: is a link that leads outside the content folder\n");
    // A refused link must leave the output untouched: still null, with nothing taken from the
    // target.
    EXPECT_TRUE(settings.is_null());
}

TEST(SettingsFile, TheShippedSettingsAreSound) {
    ContentFolder real;
    std::string error;
    // Stops the test here on failure, since reading from a folder that did not open would only add
    // misleading errors.
    ASSERT_TRUE(real.Open(SNIPER_SOURCE_CONTENT, error)) << error;
    nlohmann::json settings;
    EXPECT_EQ(JoinedLines(SettingsFile::Read(real, settings)), "");
    EXPECT_TRUE(settings.contains("packageId"));
}

}  // namespace
