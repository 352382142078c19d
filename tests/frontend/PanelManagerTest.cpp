/*
 * Checks what a panel component does to the time scale, the active scene and click sounds. The
 * fixture registers two scenes, loads one and builds a sound template; MakePanel then adds a
 * configured panel, and a test calls its methods directly or by handler name. Results are read
 * from shared state: the global time scale, the active scene's name and counts of objects by name.
 * A Frame() before such a check lets destruction or a scene load take effect.
 */
#include "FrontEndFixture.h"
#include "core/GlobalValue.h"
#include "frontend/DestroySOund.h"
#include "frontend/PanelManager.h"

namespace {

class PanelManagerTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        engine.RegisterScene("Mission", [](Scene&) {});
        engine.RegisterScene("Menu", [](Scene&) {});
        engine.LoadScene("Mission");
        Frame();
        click = MakeTemplate("Click", [](GameObject& root) { root.AddComponent<DestroySOund>(); });
    }

    PanelManager* MakePanel(WindowType type) {
        // The type and sounds are filled in before AddComponent, because the pause test reads the
        // time scale straight after this call with no frame between.
        auto p = std::make_unique<PanelManager>();
        p->panelType = type;
        p->SoundClick = p->ButtonClick = p->SelectClick = p->swapClick = click;
        GameObject* go = GameObject::Create("Panel");
        // A place off the origin, so the sound test can tell a click spawned at the panel from one
        // left at a default position.
        go->transform().SetPosition(Vec3(1, 2, 3));
        return static_cast<PanelManager*>(go->AddComponent(std::move(p)));
    }

    GameObject* click = nullptr;
};

TEST_F(PanelManagerTest, PauseCrawlsAtThreeHundredthsUntilResume) {
    PanelManager* panel = MakePanel(WindowType::Pause);
    EXPECT_FLOAT_EQ(Time::timeScale(), PanelManager::kPauseTimeScale);
    panel->Resume();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    Frame();
    EXPECT_EQ(Count("Panel"), 0);
}

TEST_F(PanelManagerTest, ResultPanelsLeaveTheTimeScaleAlone) {
    for (WindowType type : {WindowType::LevelUp, WindowType::LevelFail}) {
        // Set again for each type, and not 1, so a panel that resets the scale is caught as well
        // as one that pauses.
        Time::SetTimeScale(0.05f);
        MakePanel(type);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
    }
}

TEST_F(PanelManagerTest, HidingThePanelDestroysIt) {
    PanelManager* panel = MakePanel(WindowType::LevelUp);
    panel->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(Count("Panel"), 0);
}

TEST_F(PanelManagerTest, RestartReloadsTheActiveSceneAndKeepsTheTimeScale) {
    PanelManager* panel = MakePanel(WindowType::Pause);
    panel->Restart();
    Frame();
    EXPECT_EQ(engine.ActiveSceneName(), "Mission");
    EXPECT_EQ(Count("Panel"), 0);  // the reload built a fresh, empty scene
    EXPECT_FLOAT_EQ(Time::timeScale(), PanelManager::kPauseTimeScale);
}

TEST_F(PanelManagerTest, HomeLoadsTheHomeScene) {
    MakePanel(WindowType::LevelFail)->Home();
    Frame();
    EXPECT_EQ(engine.ActiveSceneName(), "Menu");
}

TEST_F(PanelManagerTest, ClickSoundsSpawnAtThePanelOnlyWhileEffectsAreOnAndRemoveThemselves) {
    PanelManager* panel = MakePanel(WindowType::LevelUp);
    GlobalValue::SetSoundHandler(0);
    panel->ButtonClickSound();
    panel->SwapClickSound();
    EXPECT_EQ(Count("Click"), 0);

    GlobalValue::SetSoundHandler(1);
    for (const char* handler :
         {"ButtonClickSound", "ButtonClickSimpleSound", "SelectClickSound", "SwapClickSound"})
        EXPECT_TRUE(panel->CallHandler(handler, ""));
    EXPECT_EQ(Count("Click"), 4);
    EXPECT_EQ(engine.Find("Click")->transform().position(), Vec3(1, 2, 3));
    // Runs 60 * 2 + 2 = 122 frames. The test removes no click itself, so a zero count afterwards
    // means all four went away on their own.
    for (int i = 0; i < 60 * 2 + 2; ++i) Frame();
    EXPECT_EQ(Count("Click"), 0);
}

TEST_F(PanelManagerTest, TimeScaleHandlerTakesANumberAndRefusesAnythingElse) {
    PanelManager* panel = MakePanel(WindowType::LevelUp);
    EXPECT_TRUE(panel->CallHandler("TimeScaleHandler", "0.5"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    // The call still returns true: the result does not tell whether the argument was usable. The
    // refusal shows only in the unchanged 0.5 and the log line.
    EXPECT_TRUE(panel->CallHandler("TimeScaleHandler", "fast"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_TRUE(log.Contains("needs a number"));
}

}  // namespace
