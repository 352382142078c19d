#include <gtest/gtest.h>

#include <algorithm>

#include "host/desktop/KeyBindings.h"

namespace {
// The inputs bound to `button`, as SDL keycodes (mouse buttons as -button).
std::vector<int> InputsOf(const KeyBindings& k, const std::string& button) {
    std::vector<int> out;
    for (const KeyBindings::Binding& b : k.bindings())
        if (b.button == button) out.push_back(b.mouseButton ? -b.mouseButton : static_cast<int>(b.key));
    std::sort(out.begin(), out.end());
    return out;
}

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
    EXPECT_EQ(InputsOf(k, "Zoom"), Sorted({SDLK_x, -SDL_BUTTON_MIDDLE}));
    EXPECT_EQ(InputsOf(k, "Crouch"), std::vector<int>{SDLK_LCTRL});
    EXPECT_EQ(InputsOf(k, "Reload"), std::vector<int>{SDLK_r});
}

TEST(KeyBindingsTest, UnusableEntriesWarnAndKeepTheirDefaults) {
    struct Case {
        const char* table;
        const char* warningMentions;
    };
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
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.warningMentions), std::string::npos) << warnings[0];
        EXPECT_EQ(InputsOf(k, "Reload"), std::vector<int>{SDLK_r});
    }
}

}  // namespace
