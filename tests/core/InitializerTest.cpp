/*
 * Checks that a scene's Initializer spawns a MainParent from a template and that the next scene's
 * copy replaces the one kept from before. The template is registered with the engine, both scenes
 * are built by the same function, and Load steps the engine until the copy has moved itself to the
 * persistent scene. Only then does a scene change leave an old copy to replace.
 */
#include <gtest/gtest.h>

#include "core/DonotDestroy.h"
#include "core/Initializer.h"
#include "platform/engine/Engine.h"

namespace {

class InitializerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The template keeps itself, as the game's MainParent does.
        engine.RegisterTemplate("MainParentTemplate", [](GameObject& root) {
            root.AddComponent<DonotDestroy>();
            Engine::Get().CreateObject("Canvas", &root.transform());
        });
        // The template is looked up when a scene is built, so it must be registered before the
        // first Load.
        auto build = [](Scene& s) {
            Initializer* init = Engine::Get().CreateObjectIn(s, "Init")->AddComponent<Initializer>();
            init->mainParent = Engine::Get().Template("MainParentTemplate");
        };
        engine.RegisterScene("Menu", build);
        engine.RegisterScene("GamePlay", build);
    }

    void Load(const std::string& name) {
        ASSERT_TRUE(engine.LoadScene(name));
        engine.Step(Time::kFixedStep);  // loads at the end of the frame
        engine.Step(Time::kFixedStep);  // first frame: the copy is spawned
        engine.Step(Time::kFixedStep);  // the copy's own first frame: it keeps itself
    }

    Engine engine;
};

TEST_F(InitializerTest, EachSceneReplacesTheLeftOverMainParent) {
    Load("Menu");
    // A Ref, unlike a raw pointer, can be tested after its object is destroyed.
    Ref<GameObject> first = engine.Find("MainParent");
    ASSERT_TRUE(first);
    EXPECT_NE(first->transform().Find("Canvas"), nullptr);
    EXPECT_EQ(first->scene(), &engine.PersistentScene());

    Load("GamePlay");
    EXPECT_FALSE(first) << "the previous scene's MainParent is destroyed";
    GameObject* second = engine.Find("MainParent");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Initializer::ins.Get(), engine.Find("Init")->GetComponent<Initializer>());
    int count = 0;
    engine.ForEachObject([&](GameObject& go) { return count += go.name == "MainParent", true; }, true);
    EXPECT_EQ(count, 1);
}

}  // namespace
