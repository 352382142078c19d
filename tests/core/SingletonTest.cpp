/*
 * Exercises the lookup and lifetime rules of Singleton through a small manager that counts its
 * creations. Instance returns an active component that already exists, or else creates an object
 * named after the type, so the object's name tells the tests which path was taken. With
 * dontDestroy set, the instance moves to the persistent scene and a later scene's copy removes
 * itself. Scenes are registered as build functions, and Load steps one frame because the switch
 * happens at the frame's end.
 */
#include <gtest/gtest.h>

#include "core/EventMsgManager.h"
#include "core/Singleton.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace {

// A manager that counts its own creation logic, to show it runs even for a doomed copy.
class ProbeManager : public Singleton<ProbeManager> {
public:
    // Static so that it also counts copies that are destroyed before a test could reach them.
    static inline int creations = 0;

protected:
    void OnSingletonCreate() override { ++creations; }
};

// Looks the manager up from its own creation step, before later objects of the scene exist.
class EarlyCaller : public Component {
public:
    static inline ProbeManager* seen = nullptr;
    void OnCreate() override { seen = ProbeManager::Instance(); }
};

class Marker : public Component {};

}  // namespace

// The macros stand outside the unnamed namespace, which is closed above and reopened below for
// them.
SNIPER_COMPONENT(ProbeManager)
SNIPER_COMPONENT(EarlyCaller)
SNIPER_COMPONENT(Marker)

namespace {

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both fields are static and outlive the engine, so the counts and the pointer of an
        // earlier test would carry over.
        ProbeManager::creations = 0;
        EarlyCaller::seen = nullptr;
    }

    // A scene holding a manager (with `dontDestroy`), then a plain object after it.
    void RegisterManagerScene(const std::string& name, bool dontDestroy) {
        // The flag is captured by value because the builder runs at load time, after this function
        // has returned.
        engine.RegisterScene(name, [dontDestroy](Scene& s) {
            GameObject* go = Engine::Get().CreateObjectIn(s, "Managers");
            // The flag is set once AddComponent has returned, while the scene is still being
            // built. The kept-instance test relies on it being in place by the time the
            // component's creation step acts on it.
            go->AddComponent<ProbeManager>()->dontDestroy = dontDestroy;
            Engine::Get().CreateObjectIn(s, "After")->AddComponent<Marker>();
        });
    }

    void Load(const std::string& name) {
        ASSERT_TRUE(engine.LoadScene(name));
        engine.Step(Time::kFixedStep);
    }

    Engine engine;
};

TEST_F(SingletonTest, InstanceCreatesAnObjectNamedAfterTheTypeOnce) {
    ProbeManager* first = ProbeManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name, "ProbeManager");
    EXPECT_EQ(ProbeManager::Instance(), first);
    EXPECT_EQ(FindObjectsOfType<ProbeManager>().size(), 1u);
    EXPECT_EQ(ProbeManager::creations, 1);
}

TEST_F(SingletonTest, InstanceFindsTheSceneComponent) {
    RegisterManagerScene("Menu", false);
    Load("Menu");
    ProbeManager* inScene = engine.Find("Managers")->GetComponent<ProbeManager>();
    EXPECT_EQ(ProbeManager::Instance(), inScene);
    EXPECT_EQ(engine.Find("ProbeManager"), nullptr);
}

TEST_F(SingletonTest, KeptInstanceSurvivesAndTheNewCopyDestroysItselfAtFrameEnd) {
    RegisterManagerScene("Menu", true);
    Load("Menu");
    ProbeManager* kept = ProbeManager::Instance();
    // If the instance were not kept, the second load would simply replace it and the rest would
    // prove nothing.
    ASSERT_EQ(kept->gameObject()->scene(), &engine.PersistentScene());

    Load("Menu");  // the scene's copy is created at the end of this frame...
    EXPECT_EQ(ProbeManager::creations, 2) << "the newcomer's own creation logic still runs";
    EXPECT_EQ(FindObjectsOfType<ProbeManager>().size(), 1u) << "...and is already on its way out";
    engine.Step(Time::kFixedStep);
    auto all = FindObjectsOfType<ProbeManager>(true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], kept);
    EXPECT_EQ(ProbeManager::Instance(), kept);
}

// Disabled until the engine's scene start-up tolerates a root leaving the scene during
// its creation step: today the root after a kept singleton is never brought to life.
TEST_F(SingletonTest, KeptRootDoesNotHideTheNextRootOfItsScene) {
    RegisterManagerScene("Menu", true);
    Load("Menu");
    EXPECT_NE(engine.Find("After"), nullptr);
}

TEST_F(SingletonTest, SceneLoadEndsAnInstanceThatIsNotKept) {
    RegisterManagerScene("Menu", false);
    engine.RegisterScene("GamePlay", [](Scene&) {});
    Load("Menu");
    // The load below destroys this component, so it is held by a Ref that can be checked
    // afterwards.
    Ref<ProbeManager> old = ProbeManager::Instance();
    Load("GamePlay");
    EXPECT_FALSE(old);
    ProbeManager* fresh = ProbeManager::Instance();
    // The empty scene has no manager to find, so the name shows that a new one was made on demand.
    EXPECT_EQ(fresh->gameObject()->name, "ProbeManager");
}

TEST_F(SingletonTest, LookupBeforeTheComponentsCreationRegistersItAndItKeepsItself) {
    engine.RegisterScene("Menu", [](Scene& s) {
        // Early is built first, so its lookup runs before the manager's own creation step. The
        // lookup must find that component rather than make a second one, which would leave the
        // scene's copy looking like a duplicate.
        Engine::Get().CreateObjectIn(s, "Early")->AddComponent<EarlyCaller>();
        Engine::Get().CreateObjectIn(s, "Managers")->AddComponent<ProbeManager>();
    });
    Load("Menu");
    // One more frame gives a copy that had wrongly marked itself for destruction the time to
    // vanish.
    engine.Step(Time::kFixedStep);
    ProbeManager* inScene =
        engine.Find("Managers") ? engine.Find("Managers")->GetComponent<ProbeManager>() : nullptr;
    ASSERT_NE(inScene, nullptr) << "the looked-up component must not destroy itself";
    EXPECT_EQ(EarlyCaller::seen, inScene);
    EXPECT_EQ(ProbeManager::Instance(), inScene);
    EXPECT_EQ(engine.Find("ProbeManager"), nullptr);
}

TEST_F(SingletonTest, LookupIgnoresInactiveComponents) {
    GameObject* hidden = GameObject::Create("Hidden");
    // Deactivated before the component is added, so the manager is never active on this object.
    hidden->SetActive(false);
    hidden->AddComponent<ProbeManager>();
    ProbeManager* found = ProbeManager::Instance();
    EXPECT_NE(found->gameObject(), hidden);
}

TEST_F(SingletonTest, DisposedManagerIsReplacedOnTheNextLookup) {
    EventMsgManager* first = EventMsgManager::Instance();
    Ref<EventMsgManager> firstRef = first;
    first->Dispose();
    // Disposal is complete only after a frame, so the lookup below comes after the step.
    engine.Step(Time::kFixedStep);
    EXPECT_FALSE(firstRef);
    EventMsgManager* second = EventMsgManager::Instance();
    EXPECT_EQ(second->gameObject()->name, "EventMsgManager");
}

}  // namespace
