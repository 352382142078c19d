/*
 * Exercises a campaign tree of regions, mission groups and missions, and the text that stores its
 * flags. MakeTree builds each tree from a shape: one inner list per region, holding one mission
 * count per group. The first tests use a bare tree for reset, saving, lookup by position and the
 * opening of regions. The middle ones hand text to MapsProgressReader and check both the flags and
 * the result it returns. The last ones store a text through GlobalValue, make a navigator, which
 * reads it, and then look at the files left in the preference directory.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CampaignFixture.h"
#include "campaign/MapsProgressReader.h"
#include "core/GlobalValue.h"
#include "support/LogCapture.h"
#include "weapons/WeaponsAsset.h"

namespace {

// Leaves the object open, without its closing brace, so that a caller can append a child array or
// just "}". The spacing counts, because the result is compared as exact text.
std::string AllFlags(bool u, bool s, bool c) {
    // Starting from a std::string makes each + an append; a literal and a conditional's character
    // pointer could not be added.
    return std::string("{\"unlock\":\"") + (u ? "true" : "false") + "\", \"selected\":\"" +
           (s ? "true" : "false") + "\", \"Completed\":\"" + (c ? "true" : "false") + "\"";
}

struct WriterCase {
    const char* what;
    // {{1}, {1}} is two regions with one group of one mission each, {{0}} a group without
    // missions, {{}} a region without groups and {} no regions at all.
    std::vector<std::vector<int>> shape;
    std::string text;  // after the first-run reset
};

class MapsDataWriterTest : public ::testing::TestWithParam<WriterCase> {};

// Compares the whole stored text, so a change in key order, spacing or quoting fails here as
// surely as a wrong flag.
TEST_P(MapsDataWriterTest, ResetTreeIsStoredExactly) {
    Engine engine;
    auto tree = MakeTree(GetParam().shape);
    // The reset unlocks and selects the first region, its first group and that group's first
    // mission, and turns both flags off on the others. That is why the second mission and the
    // second region read false in the expected texts.
    tree->ResetData();
    LogCapture log;
    tree->SaveGame();
    EXPECT_EQ(GlobalValue::SaveMapData(), GetParam().text);
    EXPECT_TRUE(log.Contains(GetParam().text)) << "the saved text is also logged";
}

// The first case spells its text out in full, so the writer is also checked without the help of
// AllFlags. An empty array keeps the space after "[" and the one before "]", hence the two spaces
// in "[  ]". Test names use the case index, since GoogleTest does not accept names with spaces.
INSTANTIATE_TEST_SUITE_P(
    Examples, MapsDataWriterTest,
    ::testing::Values(
        WriterCase{
            "one region, one group, two missions",
            {{2}},
            "{\"Maps\":[ {\"unlock\":\"true\", \"selected\":\"true\", \"Completed\":\"false\", "
            "\"MissionGroups\":[ {\"unlock\":\"true\", \"selected\":\"true\", \"Completed\":\"false\", "
            "\"Missions\":[ {\"unlock\":\"true\", \"selected\":\"true\", \"Completed\":\"false\"}, "
            "{\"unlock\":\"false\", \"selected\":\"false\", \"Completed\":\"false\"} ]} ]} ]}"},
        WriterCase{"no regions", {}, "{\"Maps\":[  ]}"},
        WriterCase{"a region without groups",
                   {{}},
                   "{\"Maps\":[ " + AllFlags(true, true, false) + ", \"MissionGroups\":[  ]} ]}"},
        WriterCase{"a group without missions",
                   {{0}},
                   "{\"Maps\":[ " + AllFlags(true, true, false) + ", \"MissionGroups\":[ " +
                       AllFlags(true, true, false) + ", \"Missions\":[  ]} ]} ]}"},
        WriterCase{"two regions",
                   {{1}, {1}},
                   "{\"Maps\":[ " + AllFlags(true, true, false) + ", \"MissionGroups\":[ " +
                       AllFlags(true, true, false) + ", \"Missions\":[ " + AllFlags(true, true, false) +
                       "} ]} ]}, " + AllFlags(false, false, false) + ", \"MissionGroups\":[ " +
                       AllFlags(false, false, false) + ", \"Missions\":[ " + AllFlags(false, false, false) +
                       "} ]} ]} ]}"}),
    [](const auto& info) { return std::to_string(info.index); });

// The three results nest: a group can be found only in a found region, and a mission only in a
// found group.
struct LookupCase {
    int32_t region, group, mission;
    bool regionFound, groupFound, missionFound;
};

// Ids from a save, a script or bad content may lie anywhere; only positions inside the
// tree are found.
TEST(MapsDataLookup, FindsRecordsByPositionAndNothingOutsideTheTree) {
    // Region 0 has a group of two missions and an empty group; region 1 has one group with one
    // mission. So 0/1/0 finds the group but no mission, and 0/0/2 lies one past the last mission.
    auto tree = MakeTree({{2, 0}, {1}});
    const LookupCase cases[] = {
        {0, 0, 1, true, true, true},
        {1, 0, 0, true, true, true},
        {0, 1, 0, true, true, false},
        {0, 0, 2, true, true, false},
        {0, 2, 0, true, false, false},
        {2, 0, 0, false, false, false},
        {-1, 0, 0, false, false, false},
        {0, -1, 0, true, false, false},
        {0, 0, -1, true, true, false},
        {INT32_MAX, INT32_MAX, INT32_MAX, false, false, false},
        {INT32_MIN, 0, 0, false, false, false},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.region) + "/" + std::to_string(c.group) + "/" +
                     std::to_string(c.mission));
        Maps* region = tree->Region(c.region);
        MissionGroups* group = tree->Group(c.region, c.group);
        Missions* mission = tree->Mission(c.region, c.group, c.mission);
        EXPECT_EQ(region != nullptr, c.regionFound);
        EXPECT_EQ(group != nullptr, c.groupFound);
        EXPECT_EQ(mission != nullptr, c.missionFound);
        // The expected address is worked out only after a hit, because indexing the tree with an
        // id such as -1 would itself go out of bounds.
        if (region) {
            EXPECT_EQ(region, &tree->maps[c.region]);
        }
        if (group) {
            EXPECT_EQ(group, &tree->maps[c.region].missionGroups[c.group]);
        }
        if (mission) {
            EXPECT_EQ(mission, &tree->maps[c.region].missionGroups[c.group].missions[c.mission]);
        }
    }
}

// The first run shows the names every later run shows.
TEST(MapsDataReset, KeepsAuthoredNamesAndRegionAndGroupCompleted) {
    // Flags are set on records the reset does not open, so each check below shows whether the
    // reset cleared the flag or left it alone.
    auto tree = MakeTree({{2, 1}, {1}});
    tree->maps[1].Completed = true;
    tree->maps[0].missionGroups[1].Completed = true;
    tree->maps[0].missionGroups[0].missions[1].Completed = true;
    tree->maps[1].unlock = true;
    tree->ResetData();
    EXPECT_EQ(tree->maps[0].name, "Authored region 0");
    EXPECT_EQ(tree->maps[1].name, "Authored region 1");
    EXPECT_EQ(tree->maps[0].missionGroups[0].name, "Group 0.0");
    EXPECT_EQ(tree->maps[0].missionGroups[0].missions[1].name, "Authored mission 1");
    // The reset clears Completed on missions only. Regions and groups keep theirs, while unlock is
    // cleared on every level outside the first path.
    EXPECT_TRUE(tree->maps[1].Completed);
    EXPECT_TRUE(tree->maps[0].missionGroups[1].Completed);
    EXPECT_FALSE(tree->maps[0].missionGroups[0].missions[1].Completed);
    EXPECT_FALSE(tree->maps[1].unlock);
    EXPECT_FALSE(tree->maps[0].missionGroups[1].unlock);
}

// --- Regions opening in turn ---

struct OpenerCase {
    const char* what;
    std::vector<std::vector<int>> shape;
    int32_t region;
    int group, mission;  // the opener's place in the region before; -1: none
};

// The opener is the last mission of the last group that has any, in the region just before. With
// {{2, 0}, {1}} and region 1, group 1 is empty, so the opener is mission 1 of group 0.
TEST(MapsDataOpener, IsTheLastMissionOfTheRegionBefore) {
    const OpenerCase cases[] = {
        {"the first region has none", {{2}, {1}}, 0, -1, -1},
        {"the last group's last mission", {{2, 3}, {1}}, 1, 1, 2},
        {"an empty last group is passed over", {{2, 0}, {1}}, 1, 0, 1},
        {"a region before without missions", {{0}, {1}}, 1, -1, -1},
        {"a region before without groups", {{}, {1}}, 1, -1, -1},
        {"past the last region", {{1}, {1}}, 2, -1, -1},
        {"a negative Id", {{1}, {1}}, -1, -1, -1},
    };
    for (const OpenerCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto tree = MakeTree(c.shape);
        // The asked region must exist too: in a tree of two regions, Id 2 gives null although
        // region 1 has a last mission.
        const Missions* opener = tree->Opener(c.region);
        // A group of -1 marks a case without an opener, which keeps -1 from being used as an index
        // below.
        if (c.group < 0) {
            EXPECT_EQ(opener, nullptr);
        } else {
            EXPECT_EQ(opener, &tree->maps[c.region - 1].missionGroups[c.group].missions[c.mission]);
        }
    }
}

// Walks through the chain in two steps: finishing a group that is not the region's last opens
// nothing, and finishing the last group's last mission opens the next region.
TEST(MapsDataFollowCompletions, TheRegionBeforesLastWinOpensARegionWithItsFirstGroupAndMission) {
    auto tree = MakeTree({{2, 2}, {2, 1}, {1}});
    tree->ResetData();
    tree->maps[0].missionGroups[0].missions[1].Completed = true;  // a group's last, not the region's
    // The returned list names only the regions opened by this very call, so it is empty here
    // although a group has just been marked Completed.
    EXPECT_TRUE(tree->FollowCompletions().empty());
    // Mission 0 of this group is still not completed after the reset, so a group's Completed
    // follows its last mission alone.
    EXPECT_TRUE(tree->maps[0].missionGroups[0].Completed);
    EXPECT_FALSE(tree->maps[0].missionGroups[1].Completed);
    EXPECT_FALSE(tree->maps[1].unlock);

    tree->maps[0].missionGroups[1].missions[1].Completed = true;
    // The list holds pointers into the tree, not copies, so it is compared with the address of the
    // region itself.
    EXPECT_EQ(tree->FollowCompletions(), (std::vector<const Maps*>{&tree->maps[1]}));
    EXPECT_TRUE(tree->maps[1].unlock);
    EXPECT_TRUE(tree->maps[1].missionGroups[0].unlock);
    EXPECT_TRUE(tree->maps[1].missionGroups[0].missions[0].unlock);
    EXPECT_FALSE(tree->maps[1].missionGroups[1].unlock);
    EXPECT_FALSE(tree->maps[1].selected) << "opening selects nothing";
    // Region 2 waits for the last mission of region 1, which is group 1, mission 0, and that one
    // is not completed yet.
    EXPECT_FALSE(tree->maps[2].unlock) << "one region at a time";
    EXPECT_TRUE(tree->FollowCompletions().empty()) << "an open region is not opened again";
}

// --- Reader ---

class MapsProgressReaderTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with its own tree. No
    // reset is run on it, so the flags are the authored ones until a test changes them.
    std::shared_ptr<MapsData> tree = MakeTree({{2, 2}, {1}});
};

// The text stores one region with one group with one mission, while the tree holds more on each
// level. Records without a stored entry must keep the flags they had before the read.
TEST_F(MapsProgressReaderTest, MatchesByPositionAndLeavesRecordsBeyondShortArrays) {
    tree->maps[0].missionGroups[1].missions[1].Completed = true;  // beyond the stored groups
    tree->maps[1].unlock = true;                                  // beyond the stored regions
    const std::string text =
        "{\"Maps\":[ {\"unlock\":\"true\", \"selected\":\"false\", \"Completed\":\"true\", "
        "\"MissionGroups\":[ "
        "{\"unlock\":\"false\", \"selected\":\"true\", \"Completed\":\"false\", \"Missions\":[ "
        "{\"unlock\":\"true\", \"selected\":\"true\", \"Completed\":\"true\"} ]} ]} ]}";
    const auto r = MapsProgressReader::Read(text, *tree);
    ASSERT_TRUE(r.readable);
    // Surplus counts stored entries that have no place in the tree. Records that the text lacks do
    // not add to it.
    EXPECT_EQ(r.surplus, 0);
    const Maps& region = tree->maps[0];
    EXPECT_TRUE(region.unlock);
    EXPECT_FALSE(region.selected);
    EXPECT_TRUE(region.Completed);
    EXPECT_TRUE(region.missionGroups[0].selected);
    EXPECT_TRUE(region.missionGroups[0].missions[0].Completed);
    EXPECT_FALSE(region.missionGroups[0].missions[1].Completed);
    EXPECT_TRUE(region.missionGroups[1].missions[1].Completed);
    EXPECT_TRUE(tree->maps[1].unlock);
}

// Writing the second tree again compares all flags at once, since the text carries all three flags
// of each record.
TEST_F(MapsProgressReaderTest, WriterOutputReadsBackToTheSameFlags) {
    tree->ResetData();
    tree->maps[0].missionGroups[0].missions[0].Completed = true;
    // A flag the reset leaves off; the second tree can only get it from the text.
    tree->maps[1].missionGroups[0].selected = true;
    const std::string text = tree->ProgressText();
    auto other = MakeTree({{2, 2}, {1}});
    ASSERT_TRUE(MapsProgressReader::Read(text, *other).readable);
    EXPECT_EQ(other->ProgressText(), text);
}

TEST_F(MapsProgressReaderTest, SurplusEntriesAreIgnoredAndCounted) {
    const std::string m = "{\"unlock\":\"true\", \"selected\":\"true\", \"Completed\":\"true\"}";
    // The tree has two regions, two groups in region 0 and two missions in its first group, and
    // the text gives three of each. An empty {} still counts as an entry.
    const std::string text = "{\"Maps\":[ {\"unlock\":\"true\", \"MissionGroups\":[ {\"Missions\":[ " + m +
                             ", " + m + ", " + m + " ]}, {}, {} ]}, {}, {} ]}";
    const auto r = MapsProgressReader::Read(text, *tree);
    ASSERT_TRUE(r.readable);
    EXPECT_EQ(r.surplus, 1 + 1 + 1);  // one mission, one group, one region too many
    EXPECT_TRUE(tree->maps[0].missionGroups[0].missions[1].Completed);
}

// Separates three outcomes: a text that cannot be read, a readable text with a single value left
// out, and a readable text with an odd value that is accepted. For example, 1e309 exceeds the
// largest double, about 1.8e308, so only that flag is left out, while 1.5 simply reads as true.
TEST_F(MapsProgressReaderTest, HostileNumbersAndShapes) {
    // The value goes in without added quotes, so a case can pass a number, a bare word or a string
    // with quotes of its own.
    const auto withFlag = [](const std::string& value) {
        return "{\"Maps\":[ {\"unlock\":" + value + "} ]}";
    };
    // nested(3) gives "[[[]]]".
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // A value valid JSON holds and a save cannot is left out alone and named.
    const struct {
        const char* name;
        std::string text;
        bool readable;
        const char* problem;  // part of the reason when unreadable, else of `spoilt`
        // A flag that is left out keeps the value of the fresh tree, so false is expected both for
        // a spoilt flag and for an unreadable text.
        bool unlock;          // the flag read
    } cases[] = {
        {"overflow", withFlag("1e309"), true, "\"Maps\" [0] \"unlock\" = 1e309 is beyond the range", false},
        {"negative overflow", withFlag("-1e309"), true, "= -1e309 is beyond the range", false},
        {"overflow under an unknown key", "{\"future\":1e400, \"Maps\":[ {\"unlock\":\"true\"} ]}", true,
         "\"future\" = 1e400", true},
        {"flag twice", "{\"Maps\":[ {\"unlock\":\"true\", \"unlock\":\"false\"} ]}", true,
         "\"Maps\" [0] \"unlock\" appears twice; the first is kept", true},
        {"NaN literal", withFlag("NaN"), false, "not valid JSON", false},
        {"beyond 64 bits", withFlag("9223372036854775808"), true, "", true},
        {"negative zero", withFlag("-0"), true, "", true},
        {"fraction", withFlag("1.5"), true, "", true},
        {"NaN as text", withFlag("\"NaN\""), true, "", true},
        {"64 MB text", withFlag("\"" + std::string(64'000'000, 'x') + "\""), true, "", true},
        // The root object is depth 0; arrays opened at depths 1 .. n.
        {"nesting at the cap", "{\"x\":" + nested(MapsProgressReader::kMaxDepth - 1) + "}", true, "", false},
        {"nesting one over the cap", "{\"x\":" + nested(MapsProgressReader::kMaxDepth) + "}", true,
         "nested deeper than 16 levels", false},
        {"random bytes with brackets", std::string(40, '[') + "\x01{{", false, "not valid JSON", false},
    };
    for (const auto& c : cases) {
        // A new tree for each case, so that a flag set by one case cannot satisfy the next.
        auto fresh = MakeTree({{1}});
        const auto r = MapsProgressReader::Read(c.text, *fresh);
        EXPECT_EQ(r.readable, c.readable) << c.name;
        // An empty problem is found in any string, so this check passes by itself for the cases
        // that expect none; the next check covers them by requiring an empty `spoilt`.
        EXPECT_NE((c.readable ? r.spoilt : r.error).find(c.problem), std::string::npos)
            << c.name << ": " << r.error << r.spoilt;
        if (!*c.problem) EXPECT_EQ(r.spoilt, "") << c.name;
        // Any readable non-empty value is "other text", so true; an unreadable text changes nothing.
        EXPECT_EQ(fresh->maps[0].unlock, c.unlock) << c.name;
    }
}

// A "Maps" that is not an array is read as an empty one and the text stays readable. A wrong type
// inside the array is treated differently: it makes the whole text unreadable.
TEST_F(MapsProgressReaderTest, MissingArraysReadEmptyAndTouchNothing) {
    tree->maps[0].unlock = true;
    const auto r = MapsProgressReader::Read("{\"Maps\":{\"not\":\"an array\"}}", *tree);
    EXPECT_TRUE(r.readable);
    EXPECT_TRUE(tree->maps[0].unlock);
}

// --- Unreadable saved progress, through the navigator ---

class UnreadableProgressTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        // The running test's name is part of the path, so tests do not find each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("camp-unreadable-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left, since KeptTexts would count those files
        // too.
        std::filesystem::remove_all(dir);
        store = PreferenceStore::Open(dir);
        // Only the address is handed over, so the store member has to stay in place until TearDown
        // installs null.
        Preferences::Install(&store);
        // With the value 1 the navigator reads the saved progress; other values, such as the 7
        // used further down, lead to the first-run reset.
        GlobalValue::SetFirstRun(1);
    }
    void TearDown() override {
        Preferences::Install(nullptr);
        std::filesystem::remove_all(dir);
    }

    // Collects the contents of the files set aside. Directory order is unspecified, so callers
    // compare a single text or just the count.
    std::vector<std::string> KeptTexts() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            // rfind with position 0 can match only at the start of the name, which makes this a
            // prefix test.
            if (e.path().filename().string().rfind("SaveMapData.unreadable-", 0) != 0) continue;
            // Binary mode keeps the bytes as they are, with no line-end conversion, so they can be
            // compared with the stored text.
            std::ifstream in(e.path(), std::ios::binary);
            out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return out;
    }

    std::filesystem::path dir;
    PreferenceStore store;
};

TEST_F(UnreadableProgressTest, BrokenTextIsKeptAsideWithAWarningAndAuthoredFlagsStay) {
    // The text breaks off inside a key, after a complete "unlock" of region 0. That flag must not
    // reach the tree, as the check for false below shows.
    const std::string broken = "{\"Maps\":[ {\"unlock\":\"true\", \"MissionG";
    GlobalValue::SetSaveMapData(broken);
    auto tree = MakeTree({{2}, {1}});
    tree->maps[1].unlock = true;  // authored
    LogCapture log;
    EventHandlerMaps* n = MakeNavigator(tree);
    EXPECT_TRUE(tree->maps[1].unlock);
    EXPECT_FALSE(tree->maps[0].unlock);
    ASSERT_EQ(KeptTexts(), std::vector<std::string>{broken});
    ASSERT_FALSE(log.warnings.empty());
    EXPECT_NE(log.warnings.front().find("SaveMapData"), std::string::npos);
    EXPECT_EQ(n->ActiveMission(), &tree->maps[0].missionGroups[0].missions[0]) << "the game stays playable";
    EXPECT_EQ(GlobalValue::SaveMapData(), broken) << "reading never rewrites the save";
}

// Each text is valid JSON with one entry of the wrong type. In the second and fourth cases a good
// entry comes first, so its flags must not be applied before the rest has been checked.
TEST_F(UnreadableProgressTest, EntryOfTheWrongTypeIsKeptAsideAndAuthoredFlagsStay) {
    const std::string done = "{\"unlock\":\"false\", \"selected\":\"false\", \"Completed\":\"true\"}";
    const std::pair<std::string, const char*> cases[] = {
        {"{\"Maps\":[5]}", "an entry of \"Maps\" is not an object"},
        {"{\"Maps\":[ {\"unlock\":\"false\"}, \"x\" ]}", "an entry of \"Maps\" is not an object"},
        {"{\"Maps\":[ {\"MissionGroups\":[ [] ]} ]}", "an entry of \"MissionGroups\" is not an object"},
        {"{\"Maps\":[ {\"MissionGroups\":[ {\"Missions\":[ " + done + ", null ]} ]} ]}",
         "an entry of \"Missions\" is not an object"},
    };
    // The directory lasts for the whole test, so each new text adds one file to those of the
    // earlier cases.
    size_t kept = 0;
    for (const auto& [text, why] : cases) {
        GlobalValue::SetSaveMapData(text);
        auto tree = MakeTree({{2}, {1}});
        tree->maps[0].unlock = true;  // authored
        LogCapture log;
        MakeNavigator(tree);
        EXPECT_TRUE(tree->maps[0].unlock) << text;
        EXPECT_FALSE(tree->maps[0].missionGroups[0].missions[0].Completed) << text;
        EXPECT_EQ(KeptTexts().size(), ++kept) << text;
        ASSERT_FALSE(log.warnings.empty()) << text;
        EXPECT_NE(log.warnings.front().find(why), std::string::npos) << log.warnings.front();
        EXPECT_EQ(GlobalValue::SaveMapData(), text);
    }
}

// The broken text stays in the store and is met again on each load; without recognising the copy
// already kept, every load would add another file.
TEST_F(UnreadableProgressTest, SameBrokenTextOnEveryLoadIsKeptOnce) {
    GlobalValue::SetSaveMapData("not json at all");
    auto tree = MakeTree({{1}});
    MakeNavigator(tree);
    MakeNavigator(tree);  // "Menu" loaded again: a doomed second navigator reads it again
    EXPECT_EQ(KeptTexts().size(), 1u);
}

TEST_F(UnreadableProgressTest, DeepNestingIsUnreadableNotACrash) {
    // A reader that recursed for each of the 5000 levels without a limit could run out of stack.
    GlobalValue::SetSaveMapData(std::string(5000, '[') + std::string(5000, ']'));
    auto tree = MakeTree({{1}});
    LogCapture log;
    MakeNavigator(tree);
    EXPECT_EQ(KeptTexts().size(), 1u);
    EXPECT_FALSE(log.warnings.empty());
}

// One spoilt value does not make the text unreadable: the mission's flag is applied, yet the full
// text is still set aside, because the spoilt value is not carried into the tree.
TEST_F(UnreadableProgressTest, ASpoiltValueIsKeptAsideAndTheOtherFlagsRead) {
    const std::string text =
        "{\"Maps\":[ {\"unlock\":1e309, \"MissionGroups\":[ {\"Missions\":[ {\"Completed\":\"true\"} ]} ]} "
        "]}";
    GlobalValue::SetSaveMapData(text);
    auto tree = MakeTree({{2}});
    LogCapture log;
    MakeNavigator(tree);
    EXPECT_TRUE(tree->maps[0].missionGroups[0].missions[0].Completed);
    EXPECT_EQ(KeptTexts(), std::vector<std::string>{text});
    ASSERT_FALSE(log.warnings.empty());
    EXPECT_NE(log.warnings.front().find("\"Maps\" [0] \"unlock\" = 1e309"), std::string::npos)
        << log.warnings.front();
}

// The first-run reset over readable progress (a damaged "FirstRun") keeps that progress.
TEST_F(UnreadableProgressTest, FirstRunResetKeepsDifferingProgressAside) {
    // Works out once what a reset stores for this tree and for one category of two weapons. The
    // weapons' ResetData writes its text to the store itself, so that text is read back from
    // GlobalValue.
    const auto resetTexts = [] {
        auto tree = MakeTree({{2}});
        tree->ResetData();
        WeaponsAsset weapons;
        weapons.weaponsData.resize(1);
        weapons.weaponsData[0].weaponsList.resize(2);
        weapons.ResetData();
        return std::pair(tree->ProgressText(), GlobalValue::SaveWeaponsData());
    }();
    const std::string progress = "{\"Maps\":[ {\"unlock\":\"true\", \"Completed\":\"true\"} ]}";
    const std::string bought =
        "{\"Weapons\":[ {\"WeaponsList\":[ {\"buy\":\"true\"}, {\"buy\":\"true\"} ]} ]}";
    const struct {
        const char* name;
        std::string maps, weapons;
        // Serves as both the number of files and the number of warnings. Empty texts and texts
        // equal to the reset give 0, since the reset loses nothing there.
        size_t kept;
    } cases[] = {
        {"fresh install", "", "", 0},
        {"progress and purchases", progress, bought, 2},
        {"only progress", progress, "", 1},
        {"texts equal to the reset", resetTexts.first, resetTexts.second, 0},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir);
        // Assigning to the same member keeps the installed pointer valid while its contents start
        // afresh.
        store = PreferenceStore::Open(dir);
        GlobalValue::SetFirstRun(7);  // one flipped byte
        GlobalValue::SetSaveMapData(c.maps);
        GlobalValue::SetSaveWeaponsData(c.weapons);
        auto weapons = std::make_shared<WeaponsAsset>();
        weapons->weaponsData.resize(1);
        weapons->weaponsData[0].weaponsList.resize(2);
        LogCapture log;
        GameObject* go = GameObject::Create("MainScripts");
        // The object stays inactive until the tree and the weapons are attached, so activating it
        // starts the navigator with both in place.
        go->SetActive(false);
        go->AddComponent<ScreenManager>();
        EventHandlerMaps* n = go->AddComponent<EventHandlerMaps>();
        n->mapsData.data = MakeTree({{2}});
        n->weaponsAsset.data = weapons;
        go->SetActive(true);

        EXPECT_EQ(GlobalValue::SaveMapData(), resetTexts.first) << c.name << ": the reset itself stays";
        std::vector<std::string> kept;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name.find(".before-reset-") == std::string::npos) continue;
            std::ifstream in(e.path(), std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            // The file name tells which of the two saved texts the copy must equal.
            EXPECT_EQ(text, name.starts_with("SaveMapData.") ? c.maps : c.weapons) << c.name;
            EXPECT_TRUE(log.Contains(e.path().string())) << c.name << ": the warning names " << name;
            kept.push_back(name);
        }
        EXPECT_EQ(kept.size(), c.kept) << c.name;
        EXPECT_EQ(log.warnings.size(), c.kept) << c.name;
        GameObject::Destroy(go);
        // Destroy takes effect with the next step, so the old object is gone before the next case
        // creates its own.
        engine.Step(Time::kFixedStep);
    }
}

// Entries the campaign has no place for are dropped with a warning, but the text counts as
// readable, so no copy is set aside.
TEST_F(UnreadableProgressTest, SurplusIsWarnedAboutAndIgnored) {
    auto tree = MakeTree({{1}});
    GlobalValue::SetSaveMapData("{\"Maps\":[ {\"unlock\":\"true\"}, {\"unlock\":\"true\"} ]}");
    LogCapture log;
    MakeNavigator(tree);
    EXPECT_TRUE(tree->maps[0].unlock);
    EXPECT_TRUE(log.Contains("holds 1 regions, groups or missions the campaign does not have"));
    EXPECT_TRUE(KeptTexts().empty());
}

}  // namespace
