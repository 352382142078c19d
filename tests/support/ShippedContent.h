#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/content/ContentFolder.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"

// An engine over the shipped content folder, for tests that read its templates and levels
// without booting the game.
class ShippedContent : public testing::Test {
protected:
    static inline const std::filesystem::path kContent =
        std::filesystem::path(SNIPER_TEST_FIXTURES) / "../../content";

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(folder.Open(kContent, error)) << error;
        engine.SetContent(&folder);
    }

    Engine engine;
    ContentFolder folder;
};
