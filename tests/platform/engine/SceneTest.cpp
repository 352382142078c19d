/*
 * Requests scene loads and steps the engine one fixed frame at a time to check when the active
 * scene, its objects and the level clock change. The fixture registers builders for "One" and
 * "Two", each making a root with one child that carries a Marker. A request alone changes nothing
 * visible; the following Step carries it out, so the tests request, step and then look objects up
 * by path. Asynchronous loads hand back an operation whose progress is polled between steps and
 * which can be held before the switch.
 */
#include <gtest/gtest.h>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace {
class Marker : public Component {
public:
    int created = 0;
    void OnCreate() override { ++created; }
};
SNIPER_COMPONENT(Marker)

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A builder can run long after this loop has ended, so it captures the name pointer by
        // value; the pointer refers to a string literal, which stays valid.
        for (const char* name : {"One", "Two"})
            engine.RegisterScene(name, [name](Scene& s) {
                GameObject* root = Engine::Get().CreateObjectIn(s, std::string("Root") + name);
                GameObject::Create("Child", &root->transform())->AddComponent<Marker>();
            });
    }
    void Step() { engine.Step(Time::kFixedStep); }
    Engine engine;
};

TEST_F(SceneTest, LoadTakesEffectAtEndOfFrame) {
    ASSERT_TRUE(engine.LoadScene("One"));
    EXPECT_EQ(engine.ActiveSceneName(), "");
    Step();
    EXPECT_EQ(engine.ActiveSceneName(), "One");
    GameObject* child = GameObject::Find("RootOne/Child");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetComponent<Marker>()->created, 1);
}

TEST_F(SceneTest, LoadReplacesSceneButKeepsSurvivors) {
    engine.LoadScene("One");
    Step();
    GameObject* keeper = GameObject::Create("Keeper");
    GameObject::DontDestroyOnLoad(keeper);
    // These references are taken before the second load because they can report afterwards whether
    // their object still exists, which a raw pointer to a destroyed root could not.
    Ref<GameObject> keeperRef(keeper), oldRoot(GameObject::Find("RootOne"));
    engine.LoadScene("Two");
    Step();
    EXPECT_FALSE(oldRoot);
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_NE(GameObject::Find("RootTwo"), nullptr);
}

TEST_F(SceneTest, DontDestroyOnLoadOfAChildDetachesItFirst) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Kept", &parent->transform());
    child->transform().SetLocalPosition({1, 2, 3});
    parent->transform().SetPosition({10, 0, 0});
    GameObject::DontDestroyOnLoad(child);
    EXPECT_EQ(child->transform().parent(), nullptr);
    // The parent's (10, 0, 0) plus the local (1, 2, 3) gives (11, 2, 3), which detaching must
    // preserve.
    EXPECT_EQ(child->transform().position(), Vec3(11, 2, 3));
    engine.LoadScene("One");
    Step();
    EXPECT_NE(GameObject::Find("Kept"), nullptr);
    EXPECT_EQ(GameObject::Find("Parent"), nullptr);
}

TEST_F(SceneTest, ReloadBuildsFreshCopies) {
    engine.LoadScene("One");
    Step();
    Ref<GameObject> first(GameObject::Find("RootOne"));
    engine.ReloadActiveScene();
    Step();
    EXPECT_FALSE(first);
    EXPECT_NE(GameObject::Find("RootOne"), nullptr);
}

TEST_F(SceneTest, RefusesNamesThatAreNotPlainSceneNames) {
    LogCapture log;
    // The first five names are not plain, while "Missing" is plain but unregistered and so gets a
    // different message. The six refusals log six warnings in total.
    for (const char* bad : {"../etc/passwd", "/abs", "a/b", "", "Menu.json", "Missing"}) {
        EXPECT_FALSE(engine.LoadScene(bad)) << bad;
    }
    EXPECT_EQ(log.warnings.size(), 6u);
    EXPECT_TRUE(log.Contains("plain name"));
    EXPECT_TRUE(log.Contains("Scene 'Missing' does not exist"));
    Step();
    EXPECT_EQ(engine.ActiveSceneName(), "");
}

// A loading bar reads progress / 0.9 each frame and allows activation at 0.9.
TEST_F(SceneTest, AsyncLoadWithHeldActivationClimbsThenSwitches) {
    auto op = engine.LoadSceneAsync("Two");
    op->allowSceneActivation = false;
    std::vector<float> bars;
    int activatedOnFrame = 0;
    for (int frame = 1; frame <= 6 && !op->isDone; ++frame) {
        float bar = std::min(1.0f, op->progress / 0.9f);
        bars.push_back(bar);
        // The comparison is exact, so progress has to rest on the very float 0.9f; a value merely
        // close to it would never release the activation.
        if (op->progress == 0.9f) {
            op->allowSceneActivation = true;
            activatedOnFrame = frame;
        }
        Step();
    }
    // Frame 1 reads 0, frame 2 reads 0.45 / 0.9 = 0.5 and frame 3 reads 0.9 / 0.9 = 1. The step of
    // frame 3 then completes the load and ends the loop.
    EXPECT_EQ(bars, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(activatedOnFrame, 3);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.0f);
    EXPECT_EQ(engine.ActiveSceneName(), "Two");
}

TEST_F(SceneTest, AsyncLoadStaysAtNinetyPercentWhileHeld) {
    auto op = engine.LoadSceneAsync("One");
    op->allowSceneActivation = false;
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine.ActiveSceneName(), "");
}

TEST_F(SceneTest, AsyncLoadOfUnknownSceneFailsAtOnce) {
    LogCapture log;
    auto op = engine.LoadSceneAsync("Nowhere");
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
}

TEST_F(SceneTest, TimeSinceLevelLoadRestartsWithEachScene) {
    for (int i = 0; i < 30; ++i) Step();
    engine.LoadScene("One");
    Step();
    // The 30 earlier steps must not count: the step that switches scenes leaves the clock at zero,
    // and the next one adds a single fixed step.
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.0f);
    Step();
    EXPECT_NEAR(Time::timeSinceLevelLoad(), Time::kFixedStep, 1e-5);
}
}  // namespace
