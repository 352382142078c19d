/*
 * Pins down the text form of the weapon flags: what a reset writes, which values read as true, and
 * what happens to damaged or oversized input. Write and ResetData turn an asset into text, and
 * WeaponsSaveText::Read turns text into flags or refuses it with a reason. Some faults do not
 * refuse the text but drop one value and name it in the reason, so a result and a reason can come
 * together. The flag rule is checked against the campaign's reader too, since both saves must
 * agree on it.
 */
#include <gtest/gtest.h>

#include "campaign/MapsProgressReader.h"
#include "core/GlobalValue.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"
#include "weapons/WeaponsAsset.h"
#include "weapons/WeaponsSaveText.h"

namespace {

// One category per number, holding that many default weapons; {2, 1} gives two categories with two
// weapons and one.
WeaponsAsset WithSizes(std::initializer_list<int> weaponsPerCategory) {
    WeaponsAsset asset;
    for (int n : weaponsPerCategory) {
        WeaponsData c;
        c.weaponsList.resize(n);
        asset.weaponsData.push_back(c);
    }
    return asset;
}

class WeaponsSaveTextTest : public ::testing::Test {
protected:
    Engine engine;
};

// `text` is compared character by character, spacing included, so a change in the writer's layout
// fails here.
struct ResetCase {
    const char* name;
    std::initializer_list<int> sizes;
    const char* text;
};

TEST_F(WeaponsSaveTextTest, ResetSavesExactlyTheseLines) {
    // An empty list keeps both of its inner spaces, as in "[  ]". When the first category has no
    // weapons nothing is selected at all: the starting weapon is not moved on to the next
    // category.
    const ResetCase cases[] = {
        {"two categories",
         {2, 1},
         "{\"Weapons\":[ {\"selected\":\"true\", \"WeaponsList\":[ {\"unlock\":\"true\", \"buy\":\"true\", "
         "\"selected\":\"true\"}, {\"unlock\":\"false\", \"buy\":\"false\", \"selected\":\"false\"} ]}, "
         "{\"selected\":\"false\", \"WeaponsList\":[ {\"unlock\":\"false\", \"buy\":\"false\", "
         "\"selected\":\"false\"} ]} ]}"},
        {"no categories", {}, "{\"Weapons\":[  ]}"},
        {"empty first category",
         {0, 1},
         "{\"Weapons\":[ {\"selected\":\"false\", \"WeaponsList\":[  ]}, {\"selected\":\"false\", "
         "\"WeaponsList\":[ {\"unlock\":\"false\", \"buy\":\"false\", \"selected\":\"false\"} ]} ]}"},
    };
    for (const ResetCase& c : cases) {
        WeaponsAsset asset = WithSizes(c.sizes);
        asset.ResetData();
        EXPECT_EQ(GlobalValue::SaveWeaponsData(), c.text) << c.name;
    }
}

TEST_F(WeaponsSaveTextTest, ResetLeavesOnlyTheFirstWeaponOwnedAndEquipped) {
    WeaponsAsset asset = WithSizes({3, 2});
    // Spoils the last weapon and its category first, so the reset has flags to clear and not just
    // flags to set.
    asset.weaponsData[1].selected = true;
    WeaponsList& owned = asset.weaponsData[1].weaponsList[1];
    owned.unlock = owned.buy = owned.selected = true;
    asset.ResetData();
    EXPECT_TRUE(asset.weaponsData[0].selected);
    EXPECT_FALSE(asset.weaponsData[1].selected);
    const WeaponsList& first = asset.weaponsData[0].weaponsList[0];
    EXPECT_TRUE(first.unlock && first.buy && first.selected);
    const WeaponsList& other = asset.weaponsData[1].weaponsList[1];
    EXPECT_FALSE(other.unlock || other.buy || other.selected);
}

struct FlagCase {
    const char* member;  // the JSON text of the flag member, or "" for none
    bool expected;
};
// GoogleTest finds this by its name and argument type and uses it to print the parameter, so a
// failure shows the flag text itself.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << (*c.member ? c.member : "(none)"); }

// The weapons' flags and the campaign's progress are read by one rule: a flag text reads
// the same in both saves.
class SavedFlagsTest : public ::testing::TestWithParam<FlagCase> {};

// Feeds one flag text to both readers, as "buy" in the weapons save and "Completed" in the
// campaign's. An empty parameter leaves the member out, so both objects are then "{}".
TEST_P(SavedFlagsTest, ReadTheSameInTheWeaponsAndTheCampaignSave) {
    const std::string member = *GetParam().member ? std::string("\"buy\":") + GetParam().member : "";
    std::string why;
    const auto weapons =
        WeaponsSaveText::Read("{\"Weapons\":[ {\"WeaponsList\":[ {" + member + "} ]} ]}", why);
    ASSERT_TRUE(weapons) << why;
    EXPECT_EQ((*weapons)[0].weapons[0].buy, GetParam().expected) << "weapons: " << member;

    MapsData tree;
    // Starts at the opposite of the expected value, so a reader that leaves the field untouched
    // fails. For a missing member this means that false must be written over true.
    tree.maps.emplace_back().Completed = !GetParam().expected;
    const std::string progress =
        "{\"Maps\":[ {" + (*GetParam().member ? "\"Completed\":" + std::string(GetParam().member) : "") +
        "} ]}";
    ASSERT_TRUE(MapsProgressReader::Read(progress, tree).readable);
    EXPECT_EQ(tree.maps[0].Completed, GetParam().expected) << "campaign: " << member;
}

// A string is false when it is empty or spells "false" in any letter case with blanks around it.
// All else is true: "no", "0", "fal se" with its inner blank, and even two spaces. Without quotes,
// null and false are false, while true and 1 are true.
INSTANTIATE_TEST_SUITE_P(Flags, SavedFlagsTest,
                         ::testing::Values(FlagCase{"\"true\"", true}, FlagCase{"\"True\"", true},
                                           FlagCase{"\" true \"", true}, FlagCase{"\"no\"", true},
                                           FlagCase{"\"yes\"", true}, FlagCase{"\"0\"", true},
                                           FlagCase{"\"FALSE\"", false}, FlagCase{"\"false\"", false},
                                           FlagCase{"\" false\"", false}, FlagCase{"\" false \"", false},
                                           FlagCase{"\"\\tFalse\\n\"", false}, FlagCase{"\"fal se\"", true},
                                           FlagCase{"\"\"", false}, FlagCase{"\"  \"", true},
                                           FlagCase{"", false}, FlagCase{"null", false},
                                           FlagCase{"true", true}, FlagCase{"false", false},
                                           FlagCase{"1", true}));

TEST_F(WeaponsSaveTextTest, MissingMembersReadAsFalseOrEmpty) {
    std::string why;
    auto stored = WeaponsSaveText::Read(
        "{\"Weapons\":[ {\"WeaponsList\":[ {\"buy\":\"True\"}, {} ]}, {\"selected\":\"yes\"} ]}", why);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 2u);
    EXPECT_FALSE((*stored)[0].selected);
    ASSERT_EQ((*stored)[0].weapons.size(), 2u);
    EXPECT_TRUE((*stored)[0].weapons[0].buy);
    EXPECT_FALSE((*stored)[0].weapons[0].unlock);
    EXPECT_TRUE((*stored)[1].selected);
    EXPECT_TRUE((*stored)[1].weapons.empty());
    // An object without "Weapons" is a valid save with no categories, not a refusal, so the result
    // may be dereferenced.
    EXPECT_TRUE(WeaponsSaveText::Read("{}", why)->empty());
}

TEST_F(WeaponsSaveTextTest, TextOfAnotherShapeIsRefusedWithAReason) {
    // The cases go from the outside in: the syntax, the root, the array, its entries and then the
    // entries of the inner list. A wrong shape at any of these levels refuses the whole text,
    // unlike a single bad flag.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"Weapons\":[ {", "not valid JSON"},
        {"[ ]", "not a JSON object"},
        {"{\"Weapons\":\"all\"}", "\"Weapons\" is not an array"},
        {"{\"Weapons\":[ 1 ]}", "an entry of \"Weapons\" is not an object"},
        {"{\"Weapons\":[ {\"WeaponsList\":[ \"x\" ]} ]}", "an entry of \"WeaponsList\" is not an object"},
    };
    for (const auto& [text, reason] : cases) {
        std::string why;
        // The result is empty on refusal, and the reason must match in full.
        EXPECT_FALSE(WeaponsSaveText::Read(text, why)) << text;
        EXPECT_EQ(why, reason) << text;
    }
}

TEST_F(WeaponsSaveTextTest, HostileNumbersAndShapes) {
    const auto withFlag = [](const std::string& value) {
        return "{\"Weapons\":[ {\"selected\":" + value + "} ]}";
    };
    // Gives `depth` arrays, one inside the other. The root object takes the first level, so
    // kMaxDepth - 1 arrays just fit under the cap of 16. One more is too deep, and the reason then
    // names the path down to it: "x" and fifteen times [0].
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // A value valid JSON holds and a save cannot is left out alone and named.
    const struct {
        const char* name;
        std::string text;
        bool readable;
        // Several cases are readable and still have a reason, so `why` must be looked at even when
        // Read returns a value.
        const char* why;  // "" when readable with nothing left out
        bool selected;    // the flag read
    } cases[] = {
        {"overflow", withFlag("1e309"), true,
         "entry \"Weapons\" [0] \"selected\" = 1e309 is beyond the range of a number", false},
        {"negative overflow", withFlag("-1e309"), true,
         "entry \"Weapons\" [0] \"selected\" = -1e309 is beyond the range of a number", false},
        {"overflow under an unknown key", "{\"future\":1e400, \"Weapons\":[ {\"selected\":\"true\"} ]}", true,
         "entry \"future\" = 1e400 is beyond the range of a number", true},
        {"flag twice", "{\"Weapons\":[ {\"selected\":\"true\", \"selected\":\"false\"} ]}", true,
         "entry \"Weapons\" [0] \"selected\" appears twice; the first is kept", true},
        {"NaN literal", withFlag("NaN"), false, "not valid JSON", false},
        {"beyond 64 bits", withFlag("9223372036854775808"), true, "", true},
        {"negative zero", withFlag("-0"), true, "", true},
        {"fraction", withFlag("1.5"), true, "", true},
        {"NaN as text", withFlag("\"NaN\""), true, "", true},
        {"64 MB text", withFlag("\"" + std::string(64'000'000, 'x') + "\""), true, "", true},
        // The root object is depth 0; arrays opened at depths 1 .. n.
        {"nesting at the cap", "{\"x\":" + nested(WeaponsSaveText::kMaxDepth - 1) + "}", true, "", false},
        {"nesting one over the cap", "{\"x\":" + nested(WeaponsSaveText::kMaxDepth) + "}", true,
         "entry \"x\" [0] [0] [0] [0] [0] [0] [0] [0] [0] [0] [0] [0] [0] [0] [0] is nested deeper than 16 "
         "levels",
         false},
    };
    for (const auto& c : cases) {
        std::string why;
        const auto stored = WeaponsSaveText::Read(c.text, why);
        EXPECT_EQ(stored.has_value(), c.readable) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
        // Guards both steps: a refused text has no result, and the nesting cases have a result
        // with no category in it.
        const bool selected = stored && !stored->empty() && (*stored)[0].selected;
        EXPECT_EQ(selected, c.selected) << c.name << ": any value but false or empty text is true";
    }
}

TEST_F(WeaponsSaveTextTest, WrittenTextReadsBackTheSameFlags) {
    WeaponsAsset asset = WithSizes({2, 3});
    // The marked flags sit at uneven positions, such as weapon 2 of the second category, so
    // swapped indexes would show. They also break the usual combinations (bought but not
    // unlocked), which the text must carry without correcting them.
    asset.weaponsData[1].selected = true;
    asset.weaponsData[1].weaponsList[2].buy = true;
    asset.weaponsData[0].weaponsList[1].unlock = true;
    std::string why;
    auto stored = WeaponsSaveText::Read(WeaponsSaveText::Write(asset), why);
    ASSERT_TRUE(stored);
    EXPECT_TRUE((*stored)[1].selected);
    EXPECT_TRUE((*stored)[1].weapons[2].buy);
    EXPECT_TRUE((*stored)[0].weapons[1].unlock);
    // A flag left unset has to come back as false, which a reader that answers true to everything
    // would fail.
    EXPECT_FALSE((*stored)[0].weapons[0].unlock);
}

}  // namespace
