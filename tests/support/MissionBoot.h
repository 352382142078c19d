#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "gameplay/GameManager.h"
#include "host/headless/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shooting/ScopeHandler.h"

// The real game on the shipped content from a fresh install (tutorial done), booted in this process:
// splash, then "Menu" (first-run set-up: the first mission of the first group is active),
// then the mission scene loaded as the loading window loads it.
class MissionBoot : public testing::Test {
protected:
    static constexpr float kFrame = Time::kFixedStep;

    void SetUp() override {
        BootToMenu();
        if (HasFatalFailure()) return;
        app.engine().LoadScene("GamePlay");
        Advance(0.1f);
        ASSERT_EQ(app.engine().ActiveSceneName(), "GamePlay");
    }
    // A fresh install booted up to the menu scene.
    void BootToMenu() {
        namespace fs = std::filesystem;
        // A parameterised test's name holds a '/': one folder, not two.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        data = fs::path(testing::TempDir()) / ("sniper-mission-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(data);
        GameManager::isComplete = false;
        GameManager::isStartLerpCam = false;
        ScopeHandler::toggleZoom = ScopeHandler::temp = false;
        LaunchOptions options;
        options.headless = true;
        options.seed = 5;
        options.content = fs::path(SNIPER_TEST_FIXTURES) / "../../content";
        options.dataDir = data;
        ASSERT_EQ(app.Open(options), 0);
        ASSERT_EQ(app.StartBootScene(), 0);
        Advance(4);
        ASSERT_EQ(app.engine().ActiveSceneName(), "Menu");
        startCoins = Preferences::Store().GetInt("TotalCash");
        // A player who has had the controls tutorial: its briefing would hold the first
        // mission still (FirstMissionTutorialTest plays it).
        Preferences::Store().SetInt("TutorialDone", 1);
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        std::filesystem::remove_all(data);
    }

    // One frame as the headless loop runs it: input edges last one frame.
    void Step() {
        app.engine().Step(kFrame);
        Input::EndFrame();
    }
    void Advance(float seconds) {
        for (int n = static_cast<int>(seconds / kFrame + 0.5f); n > 0; --n) Step();
    }
    // One frame with the virtual button held, one with it released.
    void Press(const char* button) {
        Input::SetButton(button, true);
        Step();
        Input::SetButton(button, false);
        Step();
    }

    // The live object at `path` ("Root/Child/..."), active or not, or null.
    GameObject* At(const std::string& path) {
        const std::string root = path.substr(0, path.find('/'));
        GameObject* found = nullptr;
        app.engine().ForEachObject(
            [&](GameObject& go) {
                if (go.name == root && !go.transform().parent() && !go.IsDestroying()) found = &go;
                return found == nullptr;
            },
            true);
        if (!found || root == path) return found;
        Transform* t = found->transform().Find(path.substr(root.size() + 1));
        return t ? t->gameObject() : nullptr;
    }
    bool Shown(const std::string& path) {
        GameObject* go = At(path);
        return go && go->activeInHierarchy();
    }
    std::string Label(const std::string& path) {
        GameObject* go = At(path);
        return go && go->GetComponent<Text>() ? go->GetComponent<Text>()->text : "<no label " + path + ">";
    }
    bool Click(const std::string& path) {
        GameObject* go = At(path);
        return go && go->GetComponent<Button>() && go->GetComponent<Button>()->Click();
    }

    App app;
    std::filesystem::path data;
    int32_t startCoins = 0;
};
