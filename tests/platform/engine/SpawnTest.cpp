/*
 * Checks that a template is built once and stays dormant, and that objects spawned from it are
 * live and refer to their own parts. The fixture registers a "Window" builder whose Linked
 * component points into its own tree, at its own root and at an outside object. Tests fetch the
 * template from the engine, pass it to Spawn and compare the references of the copy with the
 * copy's own children.
 */
#include <gtest/gtest.h>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/math/Math.h"

namespace {
// Holds references to objects of its own tree and outside it.
class Linked : public Component {
public:
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    std::vector<Ref<GameObject>> many;
    int value = 0;
    int created = 0;
    void OnCreate() override { ++created; }
    // The created counter is left out, so it is not part of the described data and counts only the
    // object's own OnCreate calls.
    void Fields(FieldVisitor& v) override {
        v.Field("inside", inside);
        v.Field("outside", outside);
        v.Field("many", many);
        v.Field("value", value);
    }
};
SNIPER_COMPONENT(Linked)

class SpawnTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder reads this pointer when it runs, so the object must exist before a test
        // first asks for the template.
        external = GameObject::Create("External");
        engine.RegisterTemplate("Window", [this](GameObject& root) {
            GameObject* panel = Engine::Get().CreateObjectIn(*root.scene(), "tmp");
            Engine::Get().Reparent(*panel, &root, false);
            panel->name = "Panel";
            auto* l = root.AddComponent<Linked>();
            l->inside = panel;
            l->outside = external;
            // Both entries lie inside the tree, the second being the root itself, so in a copy
            // entry 1 must become that copy.
            l->many = {panel, Ref<GameObject>(&root)};
            l->value = 7;
        });
    }
    Engine engine;
    GameObject* external = nullptr;
};

TEST_F(SpawnTest, TemplateIsNeverLive) {
    GameObject* t = engine.Template("Window");
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->activeInHierarchy());
    EXPECT_EQ(t->GetComponent<Linked>()->created, 0);
    EXPECT_EQ(GameObject::Find("Window"), nullptr);
    EXPECT_EQ(engine.Template("Window"), t) << "built once";
}

TEST_F(SpawnTest, CopiesRemapReferencesIntoEachCopy) {
    GameObject* t = engine.Template("Window");
    GameObject* a = GameObject::Spawn(*t);
    GameObject* b = GameObject::Spawn(*t);
    auto* la = a->GetComponent<Linked>();
    auto* lb = b->GetComponent<Linked>();
    EXPECT_EQ(la->created, 1);
    EXPECT_EQ(la->value, 7);
    EXPECT_EQ(la->inside.Get(), a->transform().Find("Panel")->gameObject());
    EXPECT_EQ(lb->inside.Get(), b->transform().Find("Panel")->gameObject());
    EXPECT_EQ(la->outside.Get(), external) << "references outside the tree are kept";
    EXPECT_EQ(la->many[1].Get(), a);
    EXPECT_EQ(a->name, "Window");
}

TEST_F(SpawnTest, PlacesCopyInWorldSpaceUnderParent) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(Math::Euler(0, 90, 0));
    // Position and rotation are world values. Read as local ones under this parent, (1, 2, 3)
    // would turn to (3, 2, -1) and land at (13, 2, -1).
    GameObject* copy = GameObject::Spawn(*engine.Template("Window"), Vec3(1, 2, 3), Math::Euler(0, 0, 0),
                                         &parent->transform());
    EXPECT_EQ(copy->transform().parent(), &parent->transform());
    Vec3 p = copy->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    EXPECT_NEAR(Math::Angle(copy->transform().rotation(), Quat(1, 0, 0, 0)), 0, 1e-2);
}

TEST_F(SpawnTest, UnknownTemplateIsNull) { EXPECT_EQ(engine.Template("Nope"), nullptr); }
}  // namespace
