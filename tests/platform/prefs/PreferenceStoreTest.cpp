/*
 * Drives PreferenceStore, which keeps named integers and texts in a prefs.json file, against real
 * files in a temporary folder made for each test. The usual path is to write a file by hand, open
 * a store on it, check values and warnings, change something, call Flush, and open a second store
 * to see what reached the disk. Files the store cannot use whole are expected beside the save
 * under a "corrupt-" name, where KeptAside finds them. Disk errors come from FlakyDisk, which is
 * handed to Open and can be told to recover while the store is still in use.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <limits>
#include <optional>
#include <random>
#include <sstream>

#include "platform/prefs/PreferenceStore.h"
#include "support/ScopedEnv.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary so that bytes compare exactly. A file that cannot be opened gives an empty
// string, so a check that must tell missing from empty needs fs::exists as well.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the whole content, zero bytes included. It does not create folders, so the parent must
// already exist.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Matches names that begin with the prefix; rfind with position 0 looks nowhere else. Directory
// order is unspecified, so the result is sorted to give indexes a steady meaning.
std::vector<fs::path> KeptAside(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0)
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Gives a JSON string literal with its quotes and escapes, so a text that is itself JSON, such as
// {"Maps":[]}, can be placed inside a hand-built file.
std::string Quoted(const std::string& s) { return nlohmann::json(s).dump(); }

// Puts all warnings into one text so that a single find covers them. No warnings gives an empty
// string, which one test compares against directly.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        // Two random numbers in the name keep test processes that run side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("prefs-test-" + std::to_string(seed()) + std::to_string(seed()));
        fs::create_directories(dir);
    }
    // Links inside the folder are deleted as links; remove_all does not follow them to what they
    // name.
    void TearDown() override { fs::remove_all(dir); }

    fs::path File() const { return dir / "prefs.json"; }

    fs::path dir;
};

// Reading must not create the key, or the store would be dirty afterwards. A folder with no save
// is an ordinary first start and brings no warning.
TEST_F(PreferenceStoreTest, AbsentKeysReadAsDefaults) {
    PreferenceStore store = PreferenceStore::Open(dir);
    EXPECT_EQ(store.GetInt("TotalCash"), 0);
    EXPECT_EQ(store.GetString("SaveMapData"), "");
    EXPECT_FALSE(store.Dirty());
    EXPECT_TRUE(store.TakeWarnings().empty());
}

TEST_F(PreferenceStoreTest, IntsAndStringsAreSeparateNamespaces) {
    PreferenceStore store;
    store.SetInt("x", 7);
    store.SetString("x", "seven");
    EXPECT_EQ(store.GetInt("x"), 7);
    EXPECT_EQ(store.GetString("x"), "seven");
}

TEST_F(PreferenceStoreTest, NothingIsWrittenUntilFlush) {
    PreferenceStore store = PreferenceStore::Open(dir);
    store.SetInt("TotalCash", 500);
    EXPECT_TRUE(store.Dirty());
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.Dirty());
    EXPECT_TRUE(fs::exists(File()));
    // The temporary file belongs to the write alone; once Flush has succeeded only the save may be
    // there.
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
}

TEST_F(PreferenceStoreTest, RewritingTheSameValueDoesNotDirty) {
    PreferenceStore store = PreferenceStore::Open(dir);
    store.SetInt("Level0", 1);
    store.SetString("s", "a");
    ASSERT_TRUE(store.Flush());
    // Setting a value equal to the stored one must not mark the store dirty, so a game that sets
    // its values repeatedly causes no needless writes.
    store.SetInt("Level0", 1);
    store.SetString("s", "a");
    EXPECT_FALSE(store.Dirty());
}

TEST_F(PreferenceStoreTest, OddKeysAndExtremeValuesSurviveARestart) {
    // Keys and values that need care in JSON: an empty key, quotes, a backslash and control
    // characters, text outside ASCII, and a value that is JSON itself. The empty key is in both
    // lists, so the two sections must stay apart on disk too.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"", "empty key"},
        {"quote\"back\\slash", "line\nbreak\ttab"},
        {"ключ-鍵-🎯", "значение-値-🎯"},
        {"SaveMapData", R"({"levels":[{"open":true}]})"},
        {"empty value", ""},
    };
    const std::vector<std::pair<std::string, int32_t>> numbers = {
        {"", 1},
        {"min", std::numeric_limits<int32_t>::min()},
        {"max", std::numeric_limits<int32_t>::max()},
        {"0", 1},
    };
    {
        // This store is gone before the file is opened again, so the values read below can only
        // have come from the disk.
        PreferenceStore store = PreferenceStore::Open(dir);
        for (const auto& [key, value] : texts) store.SetString(key, value);
        for (const auto& [key, value] : numbers) store.SetInt(key, value);
        ASSERT_TRUE(store.Flush());
    }
    PreferenceStore reopened = PreferenceStore::Open(dir);
    EXPECT_TRUE(reopened.TakeWarnings().empty());
    for (const auto& [key, value] : texts) EXPECT_EQ(reopened.GetString(key), value) << key;
    for (const auto& [key, value] : numbers) EXPECT_EQ(reopened.GetInt(key), value) << key;
}

TEST_F(PreferenceStoreTest, FileIsSortedAndIndented) {
    PreferenceStore store = PreferenceStore::Open(dir);
    store.SetInt("b", 2);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Flush());
    // The keys were set as b, then a, so this order shows sorting and not insertion. The section
    // without entries is written as well, and the text ends with a newline.
    EXPECT_EQ(ReadFile(File()),
              "{\n  \"ints\": {\n    \"a\": 1,\n    \"b\": 2\n  },\n  \"strings\": {}\n}\n");
}

TEST_F(PreferenceStoreTest, CreatesMissingParentFolders) {
    const fs::path nested = dir / "a" / "b";
    PreferenceStore store = PreferenceStore::Open(nested);
    store.SetInt("k", 1);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(PreferenceStore::Open(nested).GetInt("k"), 1);
}

TEST_F(PreferenceStoreTest, LeftoverTempFileIsIgnoredAndReplaced) {
    WriteFile(File(), R"({"ints": {"TotalCash": 40}})");
    // A write cut short. It must neither be read in place of the save nor be treated as a damaged
    // save and kept aside.
    WriteFile(dir / "prefs.json.tmp", "{half a wri");
    PreferenceStore store = PreferenceStore::Open(dir);
    EXPECT_EQ(store.GetInt("TotalCash"), 40);
    EXPECT_TRUE(store.TakeWarnings().empty());
    EXPECT_TRUE(KeptAside(dir).empty());

    store.SetInt("TotalCash", 41);
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
    EXPECT_EQ(PreferenceStore::Open(dir).GetInt("TotalCash"), 41);
}

TEST_F(PreferenceStoreTest, OnlyTheStoresOwnTemporaryNamesAreRemovedAtStart) {
    // The store's own names are the bare one and the one ending in a dash and 16 lower-case hex
    // digits. The others each break that pattern: no dash, other characters, upper-case digits,
    // too few digits.
    const std::vector<std::string> own = {"prefs.json.tmp", "prefs.json.tmp-0123456789abcdef"};
    const std::vector<std::string> others = {"prefs.json.tmpfoo", "prefs.json.tmp-notes.txt",
                                             "prefs.json.tmp-0123456789ABCDEF", "prefs.json.tmp-0123"};
    for (const auto& name : own) WriteFile(dir / name, "{half a wri");
    for (const auto& name : others) WriteFile(dir / name, "the player's");
    // The cleaning is done by Open itself, so the returned store can be dropped at once.
    PreferenceStore::Open(dir);
    for (const auto& name : own) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const auto& name : others) EXPECT_EQ(ReadFile(dir / name), "the player's") << name;
}

// A save kept in another folder (a synced one) through a link: read and written there,
// the link left in place, the temporary file and a spoilt copy beside the target.
TEST_F(PreferenceStoreTest, ALinkedSaveIsWrittenWhereItLeadsAndStaysALink) {
    const fs::path synced = dir / "synced";
    fs::create_directories(synced);
    const fs::path data = dir / "data";
    fs::create_directories(data);
    const fs::path target = synced / "save.json";
    // The text under TotalGold is deliberate: it makes Open keep a spoilt copy aside, which shows
    // where that copy goes when the save is reached through a link.
    WriteFile(target, R"({"ints": {"TotalCash": 40, "TotalGold": "x"}})");
    fs::create_symlink("../synced/save.json", data / "prefs.json");  // relative, as a player makes it

    PreferenceStore store = PreferenceStore::Open(data);
    EXPECT_EQ(store.GetInt("TotalCash"), 40);
    store.SetInt("TotalCash", 41);
    ASSERT_TRUE(store.Flush());

    // symlink_status describes the link itself. Renaming a new file over data/prefs.json would
    // turn it into a regular file and cut it off from the synced folder.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(data / "prefs.json")));
    EXPECT_EQ(PreferenceStore::Open(data).GetInt("TotalCash"), 41);
    EXPECT_NE(ReadFile(target).find("41"), std::string::npos) << ReadFile(target);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(synced))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Exactly the save and its spoilt copy. The copy is named after the target, save.json, and not
    // after the link.
    ASSERT_EQ(names.size(), 2u) << "no temporary file is left";
    EXPECT_TRUE(names[0] == "save.json" && names[1].starts_with("save.json.corrupt-")) << names[1];
}

TEST_F(PreferenceStoreTest, ALinkToSomethingThatIsNoSaveIsMovedAsideAndWhatItNamesLeftAlone) {
    const fs::path other = dir / "notes.txt";
    WriteFile(other, "not a save");
    const fs::path data = dir / "data";
    fs::create_directories(data);
    // Here the link leads to something that is not JSON. The link is what gets moved aside, so
    // notes.txt keeps both its place and its content.
    fs::create_symlink(other, data / "prefs.json");
    PreferenceStore store = PreferenceStore::Open(data);
    store.SetInt("TotalCash", 3);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ReadFile(other), "not a save");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "prefs.json")));
    ASSERT_EQ(KeptAside(data).size(), 1u);
    // What was kept is still a link, not a copy of the text it leads to.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(KeptAside(data)[0])));
}

TEST_F(PreferenceStoreTest, UnknownTopLevelEntriesAreKeptAndReported) {
    WriteFile(File(), R"({"ints": {"a": 1}, "future": {"x": [1, 2]}})");
    PreferenceStore store = PreferenceStore::Open(dir);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_NE(Joined(store.TakeWarnings()).find("\"future\""), std::string::npos);
    EXPECT_TRUE(KeptAside(dir).empty());

    store.SetInt("a", 2);
    ASSERT_TRUE(store.Flush());
    // Saving a change to "a" must carry the unknown entry along, although the store has no use for
    // it itself.
    EXPECT_NE(ReadFile(File()).find("\"future\""), std::string::npos);
}

// A file in which nothing can be used, as opposed to SpoiltCase, where single entries are bad.
struct CorruptCase {
    const char* name;
    // A std::string and not a C string, because one case contains a zero byte, at which a C string
    // would end.
    std::string content;
    const char* reason;  // part of the warning that says what is wrong
};

class CorruptFileTest : public PreferenceStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFileTest, IsKeptAsideAndDefaultsAreUsed) {
    const CorruptCase& c = GetParam();
    WriteFile(File(), c.content);

    PreferenceStore store = PreferenceStore::Open(dir);
    EXPECT_EQ(store.GetInt("TotalCash"), 0);
    EXPECT_EQ(store.GetString("s"), "");

    std::vector<fs::path> kept = KeptAside(dir);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), c.content);
    // The broken file was moved and not copied, so prefs.json is absent until the next save.
    EXPECT_FALSE(fs::exists(File()));

    std::string warnings = Joined(store.TakeWarnings());
    // A player needs three things from the warning: which file was bad, where it is now and what
    // was wrong with it.
    EXPECT_NE(warnings.find(File().string()), std::string::npos) << warnings;
    EXPECT_NE(warnings.find(kept[0].string()), std::string::npos) << warnings;
    EXPECT_NE(warnings.find(c.reason), std::string::npos) << warnings;

    // The game goes on saving normally afterwards.
    store.SetInt("TotalCash", 5);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(PreferenceStore::Open(dir).GetInt("TotalCash"), 5);
    EXPECT_EQ(ReadFile(kept[0]), c.content);
}

// Nested(3) gives "[[[]]]". The parentheses matter: with braces, std::string would take the two
// values as a list of characters.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The first content begins with a zero byte, so its length, 3 odd bytes and 7 letters, is passed
// explicitly. 1e309 is well-formed JSON but larger than a double can hold (about 1.8e308), hence
// its own reason. The case names become part of the test names, so they use only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, CorruptFileTest,
    ::testing::Values(CorruptCase{"Garbage", std::string("\x00\xff\x13garbage", 10), "not valid JSON"},
                      CorruptCase{"GarbageWithBrackets", std::string(40, '[') + "\x01\x7f{{",
                                  "not valid JSON"},
                      CorruptCase{"Empty", "", "empty"},
                      CorruptCase{"TopLevelArray", R"([{"ints": {}}])", "not an object"},
                      CorruptCase{"TopLevelOverflow", "1e309", "the top level is null"},
                      CorruptCase{"IntsNotObject", R"({"ints": [1]})", "\"ints\" is array"},
                      CorruptCase{"NaNLiteral", R"({"ints": {"TotalCash": NaN}})", "not valid JSON"}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

// Progress a hand edit or a damaged byte may sit beside: every entry of it must survive.
const std::vector<std::pair<std::string, int32_t>> kGoodInts = {{"TotalCash", 1234},     {"FirstRun", 1},
                                                                {"WelcomeGiftGiven", 1}, {"1", 1},
                                                                {"Level3", 1},           {"Buy10Sight11", 1}};
// The value is JSON inside a JSON string, so it survives only if the escaping is right in both
// directions.
const std::pair<std::string, std::string> kGoodText = {"SaveMapData", R"({"Maps":[]})"};

// A save with the good progress, `ints` and `strings` added to its sections and `top` to
// the top level (each starting with a comma when not empty).
std::string SaveWith(const std::string& ints, const std::string& strings = "", const std::string& top = "") {
    // With the argument , "TotalGold": 1.5 the ints section ends in "Buy10Sight11": 1,
    // "TotalGold": 1.5 and the rest stays well formed. The leading comma is the caller's task
    // because an empty argument must add nothing.
    std::string text = R"({"ints": {)";
    for (size_t i = 0; i < kGoodInts.size(); ++i)
        text += (i ? ", " : "") + Quoted(kGoodInts[i].first) + ": " + std::to_string(kGoodInts[i].second);
    return text + ints + R"(}, "strings": {)" + Quoted(kGoodText.first) + ": " + Quoted(kGoodText.second) +
           strings + "}" + top + "}";
}

// Stands in a case for a 50 MB text, made only by the case that reads it.
const std::string kBigTextToken = "<50 MB of text>";

// Replaces the first token with 50 times 2^20 letters. A text without the token comes back
// unchanged, so each case can go through here.
std::string WithBigText(std::string text) {
    if (const size_t at = text.find(kBigTextToken); at != std::string::npos)
        text.replace(at, kBigTextToken.size(), std::string(50u << 20, 'n'));
    return text;
}

struct SpoiltCase {
    const char* name;
    std::string content;  // kBigTextToken stands for 50 MB of text
    const char* entry;    // the spoilt entry, as the warning names it
    const char* reason;   // part of the warning that says what is wrong
};

class SpoiltEntryTest : public PreferenceStoreTest, public ::testing::WithParamInterface<SpoiltCase> {};

// The spoilt entry alone is lost; the file is kept aside as it was and a whole one, with
// every good entry, is on disk at once: a run that changes nothing loses nothing.
TEST_P(SpoiltEntryTest, CostsThatEntryOnlyAndTheNextStartHasTheRest) {
    const std::string content = WithBigText(GetParam().content);
    WriteFile(File(), content);
    {
        PreferenceStore store = PreferenceStore::Open(dir);
        for (const auto& [key, value] : kGoodInts) EXPECT_EQ(store.GetInt(key), value) << key;
        EXPECT_EQ(store.GetString(kGoodText.first), kGoodText.second);
        // Open has already written the repaired file, so nothing is pending and the test does not
        // call Flush.
        EXPECT_FALSE(store.Dirty());
        const std::string warnings = Joined(store.TakeWarnings());
        std::vector<fs::path> kept = KeptAside(dir);
        ASSERT_EQ(kept.size(), 1u) << warnings;
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts on a mismatch, and
        // one case holds 50 MB.
        EXPECT_TRUE(ReadFile(kept[0]) == content) << "kept aside as it was";
        EXPECT_NE(warnings.find(kept[0].string()), std::string::npos) << warnings;
        EXPECT_NE(warnings.find(GetParam().entry), std::string::npos) << warnings;
        EXPECT_NE(warnings.find(GetParam().reason), std::string::npos) << warnings;
        EXPECT_LT(warnings.size(), 4000u) << "a huge value is not quoted in full";
    }
    PreferenceStore next = PreferenceStore::Open(dir);
    // The second start must be quiet. A warning here would mean that the spoilt entry had been
    // written back with the good ones.
    EXPECT_EQ(Joined(next.TakeWarnings()), "");
    for (const auto& [key, value] : kGoodInts) EXPECT_EQ(next.GetInt(key), value) << key;
    EXPECT_EQ(next.GetString(kGoodText.first), kGoodText.second);
    EXPECT_EQ(KeptAside(dir).size(), 1u);
    // The good entries take far less than 1000 bytes, so even part of a huge value carried over
    // would show.
    EXPECT_LT(fs::file_size(File()), 1000u) << "nothing spoilt is carried on";
}

// The number cases step over one limit after another: just below the 32-bit minimum, one above the
// largest signed 64-bit value, more digits than 64 bits hold, then beyond a double. BelowADouble
// has two bad numbers and checks the entry of one and the reason of the other, so both must be
// reported. OneLevelOverTheCap counts the root object as a level, so kMaxDepth arrays are one too
// many.
INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, SpoiltEntryTest,
    ::testing::Values(
        SpoiltCase{"TextForANumber", SaveWith(R"(, "MusicHandler": "1")"), "\"MusicHandler\"",
                   "string, not a whole number"},
        SpoiltCase{"Fraction", SaveWith(R"(, "TotalGold": 1.5)"), "\"TotalGold\"", "not a whole number"},
        SpoiltCase{"NaNText", SaveWith(R"(, "TotalGold": "NaN")"), "\"TotalGold\"", "not a whole number"},
        SpoiltCase{"WholeButAboveRange", SaveWith(R"(, "TotalGold": 1e20)"), "\"TotalGold\"",
                   "outside the 32-bit integer range"},
        SpoiltCase{"AboveRange", SaveWith(R"(, "TotalGold": 3000000000)"), "\"TotalGold\"", "32-bit"},
        SpoiltCase{"BelowRange", SaveWith(R"(, "TotalGold": -2147483649)"), "\"TotalGold\"", "32-bit"},
        SpoiltCase{"BeyondInt64", SaveWith(R"(, "TotalGold": 9223372036854775808)"), "\"TotalGold\"",
                   "32-bit"},
        SpoiltCase{"BeyondUInt64", SaveWith(R"(, "TotalGold": 99999999999999999999999)"), "\"TotalGold\"",
                   "32-bit"},
        SpoiltCase{"NumberForAText", SaveWith("", R"(, "SaveWeaponsData": 3)"), "\"SaveWeaponsData\"",
                   "not text"},
        SpoiltCase{"BeyondADouble", SaveWith(R"(, "TotalGold": 1e309)"), "\"TotalGold\"",
                   "= 1e309 is beyond the range of a number"},
        SpoiltCase{"BelowADouble", SaveWith(R"(, "TotalGold": -1e309, "SoundHandler": 1e400)"),
                   "\"SoundHandler\"", "= -1e309 is beyond the range"},
        SpoiltCase{"BeyondADoubleInAText", SaveWith("", R"(, "SaveWeaponsData": 1e309)"),
                   "\"SaveWeaponsData\"", "beyond the range"},
        SpoiltCase{"BeyondADoubleUnderUnknownKey", SaveWith("", "", R"(, "future": {"x": [1e400]})"),
                   "\"future\" \"x\" [0]", "beyond the range"},
        SpoiltCase{"KeyTwice", SaveWith(R"(, "TotalCash": 5)"), "\"TotalCash\"",
                   "appears twice; the first is kept"},
        SpoiltCase{"SectionTwice", SaveWith("", "", R"(, "ints": {"FirstRun": 0, "TotalCash": 9})"),
                   "section \"ints\"", "appears twice"},
        SpoiltCase{"TooDeepUnderUnknownKey", SaveWith("", "", R"(, "x": )" + Nested(40)), "\"x\"",
                   "nested deeper than 16 levels"},
        SpoiltCase{"OneLevelOverTheCap", SaveWith("", "", R"(, "x": )" + Nested(PreferenceStore::kMaxDepth)),
                   "\"x\"", "nested deeper"},
        SpoiltCase{"NestedAHundredThousandDeep", SaveWith(R"(, "Deep": )" + Nested(100'000)), "\"Deep\"",
                   "array, not a whole number"},
        SpoiltCase{"HugeText", SaveWith("", R"(, "Notes": ")" + kBigTextToken + "\""), "\"Notes\"",
                   "bytes, more than the 1 MiB"},
        SpoiltCase{"HugeUnknownEntry",
                   SaveWith("", "", R"(, "future": [")" + std::string(2u << 20, 'f') + "\"]"), "\"future\"",
                   "more than the 1 MiB"}),
    [](const ::testing::TestParamInfo<SpoiltCase>& info) { return std::string(info.param.name); });

// The second "ints" section is merged and not dropped: FirstRun is already known and keeps its 1,
// while GameRated appears only there and is taken. TotalCash is repeated inside one section and
// keeps its first value.
TEST_F(PreferenceStoreTest, OfANameGivenTwiceTheFirstIsKept) {
    WriteFile(File(), SaveWith(R"(, "TotalCash": 5)", "", R"(, "ints": {"FirstRun": 0, "GameRated": 1})"));
    PreferenceStore store = PreferenceStore::Open(dir);
    EXPECT_EQ(store.GetInt("TotalCash"), 1234);
    EXPECT_EQ(store.GetInt("FirstRun"), 1);
    EXPECT_EQ(store.GetInt("GameRated"), 1) << "what only the second section held is read too";
}

// One spoilt entry costs that entry only: the rest of the progress loads, each bad entry
// is named once, and the file is kept aside exactly as it was.
TEST_F(PreferenceStoreTest, ValidEntriesLoadBesideBadOnes) {
    const std::string content =
        R"({"ints": {"TotalCash": "12", "TotalGold": 3000000000, "FirstRun": 1, "WelcomeGiftGiven": 1},)"
        R"( "strings": {"SaveMapData": "{}", "Broken": 5}, "future": [1]})";
    WriteFile(File(), content);

    PreferenceStore store = PreferenceStore::Open(dir);
    EXPECT_EQ(store.GetInt("FirstRun"), 1);
    EXPECT_EQ(store.GetInt("WelcomeGiftGiven"), 1);
    EXPECT_EQ(store.GetString("SaveMapData"), "{}");
    EXPECT_EQ(store.GetInt("TotalCash"), 0);
    EXPECT_EQ(store.GetInt("TotalGold"), 0);
    EXPECT_EQ(store.GetString("Broken"), "");

    std::vector<fs::path> kept = KeptAside(dir);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), content);
    // Taken once and kept, since TakeWarnings empties the store's list and the checks below need
    // it twice.
    const std::vector<std::string> warnings = store.TakeWarnings();
    for (const char* entry : {"\"TotalCash\"", "\"TotalGold\"", "\"Broken\""})
        EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                                [&](const std::string& w) { return w.find(entry) != std::string::npos; }),
                  1)
            << entry << " in " << Joined(warnings);
    EXPECT_NE(Joined(warnings).find(kept[0].string()), std::string::npos);

    // The next save writes a whole file with what loaded, the unknown key kept.
    store.SetInt("TotalCash", 7);
    ASSERT_TRUE(store.Flush());
    PreferenceStore again = PreferenceStore::Open(dir);
    EXPECT_EQ(again.GetInt("TotalCash"), 7);
    EXPECT_EQ(again.GetInt("WelcomeGiftGiven"), 1);
    // The bad entries were left out when the file was rewritten, so the entry "future" is all
    // there is to report.
    EXPECT_TRUE(again.TakeWarnings().size() == 1) << "only the unknown key is mentioned";
    EXPECT_EQ(KeptAside(dir).size(), 1u);
}

// The counterpart of OneLevelOverTheCap, which nests one array more and loses the entry.
TEST_F(PreferenceStoreTest, NestingUpToTheCapIsAccepted) {
    // Root object plus the nested arrays reach exactly the cap.
    WriteFile(File(), R"({"x": )" + Nested(PreferenceStore::kMaxDepth - 1) + "}");
    PreferenceStore store = PreferenceStore::Open(dir);
    EXPECT_TRUE(KeptAside(dir).empty());
}

TEST_F(PreferenceStoreTest, HostileButValidValuesAreRead) {
    // Exactly the largest size allowed, so the limit itself must still be accepted.
    const std::string big(PreferenceStore::kMaxValueBytes, 'x');
    const struct {
        const char* name;
        std::string content;
        int32_t cash;
        std::string text;
    } cases[] = {
        {"negative zero", R"({"ints": {"TotalCash": -0}})", 0, ""},
        {"NaN as text", R"({"strings": {"s": "NaN"}})", 0, "NaN"},
        {"overflowing digits as text", R"({"ints": {"TotalCash": 7}, "strings": {"s": "1e309"}})", 7,
         "1e309"},
        {"text of the largest size kept", R"({"strings": {"s": ")" + big + "\"}}", 0, big},
    };
    for (const auto& c : cases) {
        // Each round writes over the same file. That works because none of these values makes the
        // store move the file aside or warn.
        WriteFile(File(), c.content);
        PreferenceStore store = PreferenceStore::Open(dir);
        EXPECT_TRUE(KeptAside(dir).empty()) << c.name;
        EXPECT_TRUE(store.TakeWarnings().empty()) << c.name;
        EXPECT_EQ(store.GetInt("TotalCash"), c.cash) << c.name;
        EXPECT_TRUE(store.GetString("s") == c.text) << c.name;  // no 1 MB failure message
    }
}

// The two openings follow each other at once, so names for kept files that could repeat would lose
// the first text.
TEST_F(PreferenceStoreTest, SecondCorruptionDoesNotOverwriteTheFirst) {
    WriteFile(File(), "first broken");
    PreferenceStore::Open(dir);
    WriteFile(File(), "second broken");
    PreferenceStore::Open(dir);

    std::vector<fs::path> kept = KeptAside(dir);
    ASSERT_EQ(kept.size(), 2u);
    std::vector<std::string> contents = {ReadFile(kept[0]), ReadFile(kept[1])};
    // Sorted by content, so the test does not depend on the kept names sorting by age.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first broken", "second broken"}));
}

TEST_F(PreferenceStoreTest, FailedFlushKeepsDataAndRecovers) {
    // A regular file where the folder should be stops even root from writing.
    const fs::path blocker = dir / "blocker";
    WriteFile(blocker, "not a folder");
    PreferenceStore store = PreferenceStore::Open(blocker / "data");
    // Open still gives a usable store when its folder cannot exist; the problem is told through a
    // warning.
    EXPECT_FALSE(store.TakeWarnings().empty());

    store.SetInt("TotalCash", 9);
    EXPECT_FALSE(store.Flush());
    // The value stays pending after the failure, which is what lets a later Flush write it without
    // it being set again.
    EXPECT_TRUE(store.Dirty());
    EXPECT_TRUE(store.Failing());
    EXPECT_EQ(store.GetInt("TotalCash"), 9);
    std::vector<std::string> warnings = store.TakeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find((blocker / "data").string()), std::string::npos) << warnings[0];

    // A failure repeated every frame is reported once.
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.TakeWarnings().empty());

    fs::remove(blocker);
    // With the blocker gone, the same store creates the folder and writes the value it was still
    // holding. It does not have to be opened again.
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.Dirty());
    EXPECT_FALSE(store.Failing()) << "the window's notice goes away";
    EXPECT_EQ(PreferenceStore::Open(blocker / "data").GetInt("TotalCash"), 9);
}

// Fails the next `failures` opens, reads or writes with `error`, as a failing or full disk does.
class FlakyDisk : public PreferenceDisk {
public:
    // Only the chosen step fails; the other two go straight to the real disk.
    enum class Step { Open, Read, Write };
    FlakyDisk(Step step, int error, int failures) : step(step), error(error), failures(failures) {}
    int Open(const char* path, int flags) override {
        // The step is tested first, so calls of the other kinds do not use up the count of
        // failures.
        return step == Step::Open && Fail() ? -1 : PreferenceDisk::Open(path, flags);
    }
    ssize_t Read(int fd, void* buffer, size_t size) override {
        return step == Step::Read && Fail() ? -1 : PreferenceDisk::Read(fd, buffer, size);
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        return step == Step::Write && Fail() ? -1 : PreferenceDisk::Write(fd, data, size);
    }

    Step step;
    int error;
    // Public so that a test can set it to 0 and let the disk recover while the store still holds
    // this object.
    int failures;

private:
    // Uses up one failure per call: with 2 left, two calls fail and the third reaches the disk.
    // errno is set because the store's warnings are expected to carry its text.
    bool Fail() {
        if (failures <= 0) return false;
        --failures;
        errno = error;
        return true;
    }
};

struct ReadFaultCase {
    const char* name;
    FlakyDisk::Step step;
    int error;
};

class ReadFaultTest : public PreferenceStoreTest, public ::testing::WithParamInterface<ReadFaultCase> {
protected:
    void SetUp() override {
        // The base must run first, since it creates the folder the save is written to.
        PreferenceStoreTest::SetUp();
        WriteFile(File(), saved);
    }
    std::shared_ptr<FlakyDisk> Disk(int failures) const {
        return std::make_shared<FlakyDisk>(GetParam().step, GetParam().error, failures);
    }
    const std::string saved = R"({"ints": {"TotalCash": 40}, "strings": {}})";
};

TEST_P(ReadFaultTest, AFewFailuresAreRetriedAtStart) {
    // One failure fewer than the number of attempts, so the last try succeeds. Nothing of this may
    // reach the player.
    PreferenceStore store = PreferenceStore::Open(dir, Disk(PreferenceStore::kReadAttempts - 1));
    EXPECT_EQ(store.GetInt("TotalCash"), 40);
    EXPECT_TRUE(store.TakeWarnings().empty());
    EXPECT_FALSE(store.Failing());
}

TEST_P(ReadFaultTest, LastingFailureRunsOnDefaultsAndNeverWritesOverTheFile) {
    // Far more failures than the test uses up, which stands for a disk that stays broken until the
    // count is reset.
    auto disk = Disk(1000);
    PreferenceStore store = PreferenceStore::Open(dir, disk);
    EXPECT_EQ(store.GetInt("TotalCash"), 0);
    std::string warnings = Joined(store.TakeWarnings());
    EXPECT_NE(warnings.find(File().string()), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("not saved over"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find(std::strerror(GetParam().error)), std::string::npos) << warnings;
    EXPECT_TRUE(store.Failing());

    store.SetInt("TotalCash", 1);
    // The store holds defaults and does not know what the file contains, so writing now could
    // replace good progress with zeros.
    EXPECT_FALSE(store.Flush()) << "no save while the file is unread";
    EXPECT_EQ(ReadFile(File()), saved);
    // A file that could not be read is not known to be damaged, so it must stay in place under its
    // own name.
    EXPECT_TRUE(KeptAside(dir).empty());

    // The disk answers again: the game's objects started from defaults, so the good save
    // is left for the next start rather than written over by them.
    disk->failures = 0;
    // Empties the list so that the next check sees only what the following Flush adds.
    store.TakeWarnings();
    EXPECT_FALSE(store.Flush());
    EXPECT_NE(Joined(store.TakeWarnings()).find("restart the game"), std::string::npos);
    // A further change must neither lift the guard nor repeat the notice.
    store.SetInt("TotalCash", 2);
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.TakeWarnings().empty()) << "said once";
    EXPECT_TRUE(store.Failing());
    EXPECT_EQ(ReadFile(File()), saved);
    EXPECT_EQ(PreferenceStore::Open(dir).GetInt("TotalCash"), 40) << "the next start has the progress";
}

TEST_P(ReadFaultTest, FileThatTurnsOutBrokenOrGoneIsNoLongerGuarded) {
    // Two ways the guard can end: the file proves to be broken, or it is gone. The empty string
    // stands for removing it.
    for (const std::string& later : {std::string("{broken"), std::string()}) {
        WriteFile(File(), saved);
        auto disk = Disk(1000);
        PreferenceStore store = PreferenceStore::Open(dir, disk);
        store.SetInt("TotalCash", 5);
        EXPECT_FALSE(store.Flush());
        if (later.empty())
            fs::remove(File());
        else
            WriteFile(File(), later);
        disk->failures = 0;
        // With no readable progress left to protect, the pending value may be saved, unlike in the
        // test above, where the file turned out good.
        EXPECT_TRUE(store.Flush()) << later;
        EXPECT_EQ(PreferenceStore::Open(dir).GetInt("TotalCash"), 5) << later;
    }
    std::vector<fs::path> kept = KeptAside(dir);
    // Only the broken round leaves a file aside; the round in which the save was removed has
    // nothing to keep.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), "{broken");
}

INSTANTIATE_TEST_SUITE_P(PreferenceStore, ReadFaultTest,
                         ::testing::Values(ReadFaultCase{"OpenIoError", FlakyDisk::Step::Open, EIO},
                                           ReadFaultCase{"OpenDenied", FlakyDisk::Step::Open, EACCES},
                                           ReadFaultCase{"OpenOutOfMemory", FlakyDisk::Step::Open, ENOMEM},
                                           ReadFaultCase{"ReadIoError", FlakyDisk::Step::Read, EIO}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WriteFaultCase {
    const char* name;
    int error;
};

class WriteFaultTest : public PreferenceStoreTest, public ::testing::WithParamInterface<WriteFaultCase> {};

TEST_P(WriteFaultTest, FailedWriteLeavesTheOldFileAndSavesOnceTheDiskRecovers) {
    // A complete save, so opening it gives no warning and the one checked below must come from
    // writing.
    const std::string saved = "{\n  \"ints\": {\n    \"TotalCash\": 40\n  },\n  \"strings\": {}\n}\n";
    WriteFile(File(), saved);
    auto disk = std::make_shared<FlakyDisk>(FlakyDisk::Step::Write, GetParam().error, 1000);
    PreferenceStore store = PreferenceStore::Open(dir, disk);
    ASSERT_TRUE(store.TakeWarnings().empty());

    store.SetInt("TotalCash", 41);
    // Stands for a game that tries to save on each frame. Three failures for the same reason may
    // give only one warning.
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(store.Flush());
    std::vector<std::string> warnings = store.TakeWarnings();
    ASSERT_EQ(warnings.size(), 1u) << Joined(warnings);
    EXPECT_EQ(warnings[0].find('\n'), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(std::strerror(GetParam().error)), std::string::npos) << warnings[0];
    EXPECT_TRUE(store.Failing());
    EXPECT_EQ(store.GetInt("TotalCash"), 41);
    EXPECT_EQ(ReadFile(File()), saved) << "the old file is untouched";
    // Counts all entries in the folder, so a leftover is found whatever its name; only prefs.json
    // may be there.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "no temporary file is left behind";

    disk->failures = 0;
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.Failing());
    EXPECT_EQ(PreferenceStore::Open(dir).GetInt("TotalCash"), 41);
}

INSTANTIATE_TEST_SUITE_P(PreferenceStore, WriteFaultTest,
                         ::testing::Values(WriteFaultCase{"DiskFull", ENOSPC},
                                           WriteFaultCase{"QuotaExceeded", EDQUOT},
                                           WriteFaultCase{"IoError", EIO}, WriteFaultCase{"ReadOnly", EROFS}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, NamedPipeIsRefusedWithoutWaitingForAWriter) {
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    // Opening a pipe for reading normally waits until someone opens it for writing. Doing it on
    // another thread lets the test notice such a wait, not hang in it.
    auto opening = std::async(std::launch::async, [&] { return PreferenceStore::Open(dir); });
    if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Marks the failure without leaving the test. The blocked thread has to be released first,
        // because the future from std::async waits for its thread when destroyed.
        ADD_FAILURE() << "opening a named pipe blocks";
        ::close(::open(File().c_str(), O_WRONLY | O_NONBLOCK));  // let the blocked reader go
    }
    PreferenceStore store = opening.get();
    EXPECT_NE(Joined(store.TakeWarnings()).find("not a regular file"), std::string::npos);
    store.SetInt("TotalCash", 3);
    // The pipe must not stand in the way of saving: after this a normal save can be read back
    // under the same name.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(PreferenceStore::Open(dir).GetInt("TotalCash"), 3);
}

TEST_F(PreferenceStoreTest, SaveNeverWritesThroughALinkInTheFolder) {
    // Beside the test folder and not inside it, so TearDown does not reach it and the test removes
    // it at the end.
    const fs::path outside = dir.string() + "-outside";
    WriteFile(outside, "not the game's");
    PreferenceStore store = PreferenceStore::Open(dir);
    // Planted after start, under the name older versions wrote to.
    fs::create_symlink(outside, dir / "prefs.json.tmp");
    store.SetInt("TotalCash", 7);
    ASSERT_TRUE(store.Flush());
    // Opening the temporary name for writing through the link would have emptied this file.
    EXPECT_EQ(ReadFile(outside), "not the game's");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(File())));
    EXPECT_EQ(PreferenceStore::Open(dir).GetInt("TotalCash"), 7);
    fs::remove(outside);
}

TEST_F(PreferenceStoreTest, MemoryOnlyStoreNeverTouchesTheDisk) {
    // The working folder is where a bare "prefs.json" would land. The test compares before with
    // after, since such a file may already be there for other reasons.
    fs::path cwdFile = fs::current_path() / "prefs.json";
    bool existedBefore = fs::exists(cwdFile);
    PreferenceStore store;
    store.SetInt("a", 1);
    // Without a folder, Flush still reports success and clears the dirty mark, so callers need no
    // special case.
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.Dirty());
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(fs::exists(cwdFile), existedBefore);
}

struct DataDirCase {
    const char* name;
    // No value means that the variable is unset, which is a different case from one set to an
    // empty string; both are tried.
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    fs::path expected;
};

// Only a path is computed here, so this does not use the fixture with the temporary folder.
class DataDirTest : public ::testing::TestWithParam<DataDirCase> {};

TEST_P(DataDirTest, FollowsEnvironment) {
    const DataDirCase& c = GetParam();
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(PreferenceStore::DefaultDataDir(), c.expected);
}

// A relative or empty XDG_DATA_HOME counts as unset, as the XDG base directory rules ask, and the
// path falls back to HOME. With both unset the home folder comes from the password database, so
// that expected value is looked up for the user running the test.
INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, DataDirTest,
    ::testing::Values(DataDirCase{"XdgAbsolute", "/xdg/data", "/home/p", "/xdg/data/sniper"},
                      DataDirCase{"XdgRelativeIsIgnored", "rel/data", "/home/p",
                                  "/home/p/.local/share/sniper"},
                      DataDirCase{"XdgEmpty", "", "/home/p", "/home/p/.local/share/sniper"},
                      DataDirCase{"NoXdg", std::nullopt, "/home/p", "/home/p/.local/share/sniper"},
                      DataDirCase{"NoHomeTakesThePasswordDatabases", std::nullopt, std::nullopt,
                                  fs::path(getpwuid(getuid())->pw_dir) / ".local/share/sniper"}),
    [](const ::testing::TestParamInfo<DataDirCase>& info) { return std::string(info.param.name); });

}  // namespace
