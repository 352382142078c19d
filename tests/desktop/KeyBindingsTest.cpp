/*
 * Checks how a key table turns into bindings and back. Tables go in as JSON through FromSettings,
 * which starts from the defaults, or through Override, which layers a second table on an existing
 * set; complaints are appended to a warnings vector the caller owns. Results are read either as
 * raw bindings, flattened to sorted integers by the local helpers, or as the names the class
 * itself reports, where order counts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "host/desktop/KeyBindings.h"

namespace {
// The inputs bound to `button`, as the SDL keycodes of their keys on a US layout (mouse
// buttons as -button, wheel turns as +-1000).
std::vector<int> InputsOf(const KeyBindings& k, const std::string& button) {
    std::vector<int> out;
    // One signed int holds all three kinds without a clash: the left mouse button gives -1, a
    // wheel turn down -1000, and a key its positive keycode.
    for (const KeyBindings::Binding& b : k.bindings())
        if (b.button == button)
            out.push_back(b.mouseButton ? -b.mouseButton
                          : b.wheel     ? 1000 * b.wheel
                                    : static_cast<int>(SDL_GetKeyFromName(SDL_GetScancodeName(b.scancode))));
    // Sorting drops the binding order, so checks made through this helper say nothing about it.
    std::sort(out.begin(), out.end());
    return out;
}

// Brings an expected list into the order the helper above returns: {SDLK_x, -SDL_BUTTON_MIDDLE}
// becomes {-2, 120}.
std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(KeyBindingsTest, DefaultsCoverTheGameButtons) {
    const KeyBindings k = KeyBindings::Defaults();
    EXPECT_EQ(InputsOf(k, "Fire"), std::vector<int>{-SDL_BUTTON_LEFT});
    EXPECT_EQ(InputsOf(k, "Zoom"), Sorted({-SDL_BUTTON_RIGHT, SDLK_z}));
    EXPECT_EQ(InputsOf(k, "Reload"), std::vector<int>{SDLK_r});
    EXPECT_EQ(InputsOf(k, "GunChange"), std::vector<int>{SDLK_q});
    EXPECT_EQ(InputsOf(k, "Back"), std::vector<int>{SDLK_ESCAPE});
}

TEST(KeyBindingsTest, SettingsReplaceOnlyTheButtonsTheyName) {
    const auto table = nlohmann::json::parse(R"({"Zoom": ["X", "Mouse Middle"], "Crouch": ["Left Ctrl"]})");
    std::vector<std::string> warnings;
    const KeyBindings k = KeyBindings::FromSettings(&table, warnings);
    EXPECT_TRUE(warnings.empty());
    // The whole list is replaced, not extended: the default right mouse button and Z are gone.
    EXPECT_EQ(InputsOf(k, "Zoom"), Sorted({SDLK_x, -SDL_BUTTON_MIDDLE}));
    EXPECT_EQ(InputsOf(k, "Crouch"), std::vector<int>{SDLK_LCTRL});
    EXPECT_EQ(InputsOf(k, "Reload"), std::vector<int>{SDLK_r});
}

TEST(KeyBindingsTest, UnusableEntriesWarnAndKeepTheirDefaults) {
    struct Case {
        const char* table;
        const char* warningMentions;
    };
    // In turn: an unknown key name, a bare string instead of a list, a list item that is not a
    // string, and a table that is not an object.
    const Case cases[] = {
        {R"({"Reload": ["NoSuchKey"]})", "keyBindings.Reload"},
        {R"({"Reload": "R"})", "keyBindings.Reload"},
        {R"({"Reload": [7]})", "keyBindings.Reload"},
        {R"(["R"])", "\"keyBindings\" must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const auto table = nlohmann::json::parse(c.table);
        std::vector<std::string> warnings;
        const KeyBindings k = KeyBindings::FromSettings(&table, warnings);
        // Must stop the test on failure, since the next check indexes the first warning.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.warningMentions), std::string::npos) << warnings[0];
        EXPECT_EQ(InputsOf(k, "Reload"), std::vector<int>{SDLK_r});
    }
}

}  // namespace

namespace {
// The player's own keys (options.json) go over the shipped table, and an input given to
// two buttons shows as a conflict, named as the tables name it.
TEST(KeyBindingsTest, PlayerKeysOverrideTheShippedOnesAndConflictsAreNamed) {
    const auto shipped = nlohmann::json::parse(R"({"Zoom": ["Mouse Right", "Z"]})");
    const auto player =
        nlohmann::json::parse(R"({"Reload": ["Z"], "MoveForward": ["Up"], "Fire": ["Nope"]})");
    std::vector<std::string> warnings;
    KeyBindings k = KeyBindings::FromSettings(&shipped, warnings);
    k.Override(&player, "options.json: keys", warnings);
    // Both calls append to the same vector, so a single warning also proves that the shipped table
    // raised none.
    ASSERT_EQ(warnings.size(), 1u);
    // rfind from position 0 matches only at the start, so the label passed to Override has to lead
    // the message.
    EXPECT_EQ(warnings[0].rfind("options.json: keys.Fire: ", 0), 0u) << warnings[0];
    EXPECT_EQ(k.InputsOf("Reload"), std::vector<std::string>{"Z"});
    EXPECT_EQ(k.InputsOf("MoveForward"), std::vector<std::string>{"Up"});
    // Giving Z to Reload does not take it from Zoom; both keep it and the clash is only reported.
    EXPECT_EQ(k.InputsOf("Zoom"), (std::vector<std::string>{"Mouse Right", "Z"}));
    EXPECT_EQ(k.InputsOf("Fire"), std::vector<std::string>{"Mouse Left"}) << "a bad entry keeps its keys";
    const std::vector<KeyBindings::Conflict> conflicts = k.Conflicts();
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_EQ(conflicts[0].input, "Z");
    EXPECT_EQ((std::vector<std::string>{conflicts[0].first, conflicts[0].second}),
              (std::vector<std::string>{"Zoom", "Reload"}));
    for (const std::string& button : KeyBindings::Defaults().Buttons())
        for (const std::string& name : KeyBindings::Defaults().InputsOf(button)) {
            // The inner braces make a one-item list, so each name is tried alone, as in {"Reload":
            // ["R"]}.
            const auto table = nlohmann::json{{button, {name}}};
            std::vector<std::string> none;
            KeyBindings::FromSettings(&table, none);
            EXPECT_TRUE(none.empty()) << button << ": \"" << name << "\" does not read back";
        }
}
}  // namespace

namespace {
// Mouse buttons 4 and 5 and the wheel can be bound, and read back as they are saved;
// a button given new inputs keeps its place among the others.
TEST(KeyBindingsTest, ExtraMouseButtonsAndTheWheelBindAndButtonsKeepTheirOrder) {
    const auto table =
        nlohmann::json::parse(R"({"Reload": ["Mouse 4"], "GunChange": ["Wheel Down", "Mouse 5"],
                                                 "Fire": ["Wheel Up"]})");
    std::vector<std::string> warnings;
    const KeyBindings k = KeyBindings::FromSettings(&table, warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(InputsOf(k, "Reload"), std::vector<int>{-SDL_BUTTON_X1});
    EXPECT_EQ(InputsOf(k, "GunChange"), Sorted({-1000, -SDL_BUTTON_X2}));
    // Names come back in the order the table lists them, unlike the sorted integers above.
    EXPECT_EQ(k.InputsOf("GunChange"), (std::vector<std::string>{"Wheel Down", "Mouse 5"}));
    // Compares order as well as content, so rebinding by removing a button and appending it again
    // would fail here.
    EXPECT_EQ(k.Buttons(), KeyBindings::Defaults().Buttons());
}
}  // namespace
