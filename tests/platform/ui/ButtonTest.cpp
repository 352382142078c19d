/*
 * Checks how a button stores and runs its listeners, which states block a click, which colour each
 * state shows, and how onClick entries reach a handler by name. Listeners append to a shared
 * vector, so a test can compare both which ones ran and in what order. The last test uses its own
 * engine and a small component whose handler table the entries refer to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "support/LogCapture.h"

namespace {
class ButtonTest : public ::testing::Test {
protected:
    void Step() { engine.Step(Time::kFixedStep); }

    // Members are initialised in order of declaration, so the engine must come before the object,
    // and the object before its button.
    Engine engine;
    GameObject* object = GameObject::Create("btnPlay");
    Button* button = object->AddComponent<Button>();
    std::vector<std::string> calls;
};

TEST_F(ButtonTest, AddRemoveAndRemoveAllListeners) {
    const ListenerId a = button->AddListener([&] { calls.push_back("a"); });
    const ListenerId b = button->AddListener([&] { calls.push_back("b"); });
    EXPECT_NE(a, b);
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    EXPECT_TRUE(button->RemoveListener(a));
    // An id works once: removing it again reports false and leaves the other listener alone.
    EXPECT_FALSE(button->RemoveListener(a));
    calls.clear();
    button->Click();
    EXPECT_EQ(calls, std::vector<std::string>{"b"});

    button->RemoveAllListeners();
    calls.clear();
    button->Click();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(button->ListenerCount(), 0u);
}

TEST_F(ButtonTest, ClickRunsTheListAsItWasWhenTheClickStarted) {
    // Captured by reference, because the first listener needs an id that exists only after the
    // second one is added.
    ListenerId second = 0;
    button->AddListener([&] {
        calls.push_back("first");
        button->RemoveListener(second);
        button->AddListener([&] { calls.push_back("added"); });
    });
    second = button->AddListener([&] { calls.push_back("second"); });

    button->Click();
    // "second" was removed during this click but still runs, and "added" has to wait for the next
    // one. That next click adds one more "added", which in turn does not run in it.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    calls.clear();
    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(ButtonTest, ListenerOfDestroyedOwnerIsNotCalled) {
    GameObject* window = GameObject::Create("Window");
    Component* owner = window->AddComponent<Button>();
    button->AddListener(owner, [&] { calls.push_back("window"); });
    button->AddListener(nullptr, [&] { calls.push_back("ownerless"); });
    GameObject::Destroy(window);
    // The step runs before the count is read, so the destruction has been carried through by then.
    // The listener with a null owner is tied to no component and stays.
    Step();

    EXPECT_EQ(button->ListenerCount(), 1u);
    button->Click();
    EXPECT_EQ(calls, std::vector<std::string>{"ownerless"});
}

TEST_F(ButtonTest, OnlyAnInteractableActiveEnabledButtonClicks) {
    button->AddListener([&] { calls.push_back("click"); });

    // Each condition is put back before the next is tried, so a refusal has a single cause. The
    // successful click at the end shows that all three were restored.
    button->interactable = false;
    EXPECT_FALSE(button->Click());
    button->interactable = true;

    object->SetActive(false);
    EXPECT_FALSE(button->Click());
    object->SetActive(true);

    button->SetEnabled(false);
    EXPECT_FALSE(button->Click());
    button->SetEnabled(true);

    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ButtonTest, SpawnedCopyStartsWithoutTheOriginalsListeners) {
    button->AddListener([&] { calls.push_back("original"); });
    GameObject* copy = GameObject::Spawn(*object);
    copy->GetComponent<Button>()->Click();
    EXPECT_TRUE(calls.empty());
}

TEST_F(ButtonTest, ColourFollowsState) {
    EXPECT_EQ(button->CurrentColor(false), button->normalColor);
    EXPECT_EQ(button->CurrentColor(true), button->highlightedColor);
    button->OnPointerDown();
    // Passing true means highlighted, yet the pressed colour wins over it; further down the
    // disabled colour wins as well.
    EXPECT_EQ(button->CurrentColor(true), button->pressedColor);
    button->OnPointerUp();
    button->interactable = false;
    EXPECT_EQ(button->CurrentColor(true), button->disabledColor);
}
}  // namespace

namespace {
class GoTarget : public Component {
public:
    std::vector<std::string> calls;
    void Go(const std::string& argument) { calls.push_back(argument); }
    // Maps the handler text of an onClick entry to a member function. The table is built on the
    // first call and shared by all later ones.
    static const HandlerTable& Handlers() {
        static const HandlerTable table{{"Go", &GoTarget::Go}};
        return table;
    }
};
SNIPER_COMPONENT(GoTarget)

TEST(ClickBindingTest, CallsNamedHandlerWithArgumentAndWarnsOnUnknown) {
    Engine engine;
    LogCapture log;
    GameObject* target = GameObject::Create("Target");
    auto* h = target->AddComponent<GoTarget>();
    auto* button = GameObject::Create("btn")->AddComponent<Button>();
    // Only the first entry can run. The second finds its component but no handler called
    // "Missing"; the third asks for a Button on the target, while the button sits on another
    // object. Both just log, and Click still returns true.
    button->onClick = {{Ref<GameObject>(target), "GoTarget", "Go", "https://example.com"},
                       {Ref<GameObject>(target), "GoTarget", "Missing", ""},
                       {Ref<GameObject>(target), "Button", "Go", ""}};
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(h->calls, (std::vector<std::string>{"https://example.com"}));
    EXPECT_TRUE(log.Contains("has no handler 'Missing'"));
    EXPECT_TRUE(log.Contains("no Button on 'Target'"));
}
}  // namespace
