/*
 * Pins down when component hooks run relative to creation, activation, enabling and destruction. A
 * Recorder appends "name:hook" to a journal, and the tests compare it after each step. Creation,
 * enabling and disabling take effect inside the call that causes them, while starts wait for a
 * frame and destruction for the end of one. The later tests follow delayed destruction and the Ref
 * handles that must read null afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace {
std::vector<std::string> journal;

// Records every lifecycle call with its object's name.
class Recorder : public Component {
public:
    std::string label;
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    // A set label takes the place of the object's name. The name is read when the hook runs, so
    // the object must still be there during OnDestroy.
    void Note(const char* what) {
        journal.push_back((label.empty() ? gameObject()->name : label) + ":" + what);
    }
};
SNIPER_COMPONENT(Recorder)

class LifecycleTest : public ::testing::Test {
protected:
    // The journal outlives each fixture, and tearing down the engine can add entries after a
    // test's last check.
    void SetUp() override { journal.clear(); }
    void Step() { engine.Step(Time::kFixedStep); }
    Engine engine;
};

using Journal = std::vector<std::string>;

TEST_F(LifecycleTest, CallsHooksInDocumentedOrderAcrossFrames) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(journal, (Journal{"A:create", "A:enable"}));
    Step();
    EXPECT_EQ(journal, (Journal{"A:create", "A:enable", "A:start", "A:update", "A:late"}));
    journal.clear();
    GameObject::Destroy(go);
    EXPECT_TRUE(journal.empty()) << "destroy is deferred to the end of the frame";
    Step();
    // The doomed object still gets its update and late update in the frame that removes it.
    EXPECT_EQ(journal, (Journal{"A:update", "A:late", "A:disable", "A:destroy"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    class Spawner : public Component {
    public:
        void OnUpdate() override {
            // One spawn only; a second would mix another B's entries into the journal.
            if (done) return;
            done = true;
            GameObject::Create("B")->AddComponent<Recorder>();
        }
        bool done = false;
    };
    GameObject::Create("S")->AddComponent<Spawner>();
    Step();
    EXPECT_EQ(journal, (Journal{"B:create", "B:enable"}));
    Step();
    EXPECT_EQ(journal, (Journal{"B:create", "B:enable", "B:start", "B:update", "B:late"}));
}

// What counts is activity through the hierarchy: the child itself is never switched off, yet its
// hooks wait for the parent. Activation then runs them at once, without a step.
TEST_F(LifecycleTest, InactiveObjectDefersCreationUntilActivated) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", &parent->transform());
    child->AddComponent<Recorder>();
    Step();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"C:create", "C:enable"}));
    parent->SetActive(false);
    EXPECT_EQ(journal.back(), "C:disable");
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenFirstEnabled) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    Step();
    EXPECT_EQ(journal, (Journal{"A:create", "A:enable", "A:disable"}));
    journal.clear();
    r->SetEnabled(true);
    Step();
    // The start held back by disabling comes now, before the first update. Creation is not
    // repeated.
    EXPECT_EQ(journal, (Journal{"A:enable", "A:start", "A:update", "A:late"}));
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrder) {
    for (const char* n : {"first", "second", "third"}) GameObject::Create(n)->AddComponent<Recorder>();
    Step();
    journal.clear();
    Step();
    // The late updates form a second pass, after every object has had its update.
    EXPECT_EQ(journal, (Journal{"first:update", "second:update", "third:update", "first:late", "second:late",
                                "third:late"}));
}

TEST_F(LifecycleTest, DestroyingParentReleasesWholeSubtreeParentFirst) {
    GameObject* p = GameObject::Create("P");
    p->AddComponent<Recorder>();
    GameObject::Create("C", &p->transform())->AddComponent<Recorder>();
    Step();
    journal.clear();
    GameObject::Destroy(p);
    EXPECT_TRUE(p->IsDestroying());
    EXPECT_EQ(GameObject::Find("C"), nullptr) << "a doomed object is no longer found";
    Step();
    // The frame's update and late calls come first in the journal, so only the last four entries
    // are compared.
    Journal tail(journal.end() - 4, journal.end());
    EXPECT_EQ(tail, (Journal{"P:disable", "P:destroy", "C:disable", "C:destroy"}));
}

// A fixed step is 1/60 s, so 29 steps give about 0.483 s and the object must still exist. Two more
// reach about 0.517 s, which leaves room for rounding at exactly 0.5.
TEST_F(LifecycleTest, DestroyAfterDelayWaitsForGameTime) {
    GameObject* go = GameObject::Create("A");
    Ref<GameObject> ref(go);
    GameObject::Destroy(go, 0.5f);
    for (int i = 0; i < 29; ++i) Step();
    EXPECT_TRUE(ref) << "alive before 0.5 s";
    Step();
    Step();
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    GameObject::Destroy(r);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::Find("A"), go);
}

TEST_F(LifecycleTest, HandlesReadNullAfterDestroy) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", &parent->transform());
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Recorder> compRef(child->AddComponent<Recorder>());
    // Copies of a handle are followed too: this one must read null although only the object was
    // destroyed, through its parent.
    Ref<Recorder> copy = compRef;
    GameObject::Destroy(parent);
    EXPECT_TRUE(childRef) << "still alive until the end of the frame";
    Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(copy.Get(), nullptr);
}
}  // namespace
