#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/content/ContentFolder.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Button.h"
#include "support/LogCapture.h"

// A fresh engine and an empty preference store per test, helpers to make window
// templates, count what was spawned, and walk the shipped scenes by their buttons.
class FrontEndFixture : public ::testing::Test {
protected:
    // A template whose root is named `name`, optionally filled by `build`.
    GameObject* MakeTemplate(const std::string& name, std::function<void(GameObject&)> build = {}) {
        engine.RegisterTemplate(name, [name, build](GameObject& root) {
            root.name = name;
            if (build) build(root);
        });
        return engine.Template(name);
    }

    // Live objects named `name` that are not being destroyed.
    int Count(const std::string& name) {
        int n = 0;
        engine.ForEachObject(
            [&](GameObject& go) {
                n += go.name == name && !go.IsDestroying();
                return true;
            },
            true);
        return n;
    }

    void Frame() { engine.Step(Time::kFixedStep); }

    // Loads scenes and templates from the project's own content folder.
    void UseShippedContent() {
        std::string error;
        ASSERT_TRUE(folder.Open(std::filesystem::path(SNIPER_TEST_FIXTURES) / "../../content", error))
            << error;
        engine.SetContent(&folder);
    }

    // Clicks the button at `path`, as a player does (between frames).
    void Click(const char* path) {
        GameObject* go = GameObject::Find(path);
        ASSERT_NE(go, nullptr) << path;
        ASSERT_NE(go->GetComponent<Button>(), nullptr) << path;
        go->GetComponent<Button>()->Click();
    }

    // "Open link: ..." lines of the headless link service.
    std::vector<std::string> OpenedLinks() const {
        std::vector<std::string> out;
        for (const std::string& line : log.lines)
            if (line.rfind("Open link: ", 0) == 0) out.push_back(line.substr(11));
        return out;
    }

    Engine engine;
    ContentFolder folder;
    LogCapture log;
};
