/*
 * Checks who a signal calls when its listeners change before or during a notification. Each case
 * arranges listeners on a new bench, then the signal is notified with 1 and with 2. The calls of
 * each round are compared separately, because a change made during the first may only show in the
 * second. The listener count is checked last.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Signal.h"

namespace {

class Receiver : public Component {};

using Calls = std::vector<std::string>;

// One signal, two receivers and the calls each notification made.
struct Bench {
    // Declared first so that it exists when the receivers below are created, and is destroyed
    // after them.
    Engine engine;
    Signal<int> signal;
    Receiver* window = GameObject::Create("Window")->AddComponent<Receiver>();
    Receiver* panel = GameObject::Create("Panel")->AddComponent<Receiver>();
    Calls calls;
    // The listener keeps a pointer to this bench, so it must not outlive it. Record("panel")
    // notified with 2 adds "panel2".
    std::function<void(int)> Record(std::string name) {
        return [this, name](int n) { calls.push_back(name + std::to_string(n)); };
    }
    void Destroy(Receiver* r) {
        GameObject::Destroy(r->gameObject());
        // Runs a frame after the request, even when called from inside a listener, before the case
        // goes on.
        engine.Step(1.0f / 60);
    }
};

struct Case {
    const char* what;
    std::function<void(Bench&)> arrange;
    Calls first, second;  // the calls of two notifications, with 1 and then 2
    size_t countAfter;    // listeners that would be called after both
};

TEST(SignalTest, NotifiesTheListAsItWasSkippingDeadOwnersAndRemovesById) {
    const Case cases[] = {
        {"a listener of a destroyed owner is skipped and dropped",
         [](Bench& b) {
             b.signal.Add(b.window, b.Record("window"));
             b.signal.Add(b.Record("free"));
             b.signal.Add(b.panel, b.Record("panel"));
             b.Destroy(b.window);
         },
         {"free1", "panel1"},
         {"free2", "panel2"},
         2},
        {"a listener removed during a notification is still called that once",
         [](Bench& b) {
             // The remover must be added first to run first, yet the victim's id is known only
             // later, so a shared holder carries it. On the second notification the remover asks
             // again for an id already gone, which changes nothing.
             auto victim = std::make_shared<ListenerId>(0);
             b.signal.Add([&b, victim](int n) {
                 b.calls.push_back("remover" + std::to_string(n));
                 b.signal.Remove(*victim);
             });
             *victim = b.signal.Add(b.Record("victim"));
         },
         {"remover1", "victim1"},
         {"remover2"},
         1},
        {"a listener added during a notification waits for the next one",
         [](Bench& b) {
             b.signal.Add([&b](int n) {
                 b.calls.push_back("adder" + std::to_string(n));
                 // Without the check on n, the second notification would add another listener and
                 // the count would be 3, not 2.
                 if (n == 1) b.signal.Add(b.Record("late"));
             });
         },
         {"adder1"},
         {"adder2", "late2"},
         2},
        {"a receiver's owner destroyed during a notification is skipped from then on",
         [](Bench& b) {
             b.signal.Add([&b](int n) {
                 b.calls.push_back("killer" + std::to_string(n));
                 // Limited to the first notification, as the panel pointer is no longer valid
                 // afterwards.
                 if (n == 1) b.Destroy(b.panel);
             });
             // Added after the killer, so it is still waiting its turn when its owner dies. Unlike
             // a listener removed by id, it is skipped at once.
             b.signal.Add(b.panel, b.Record("panel"));
         },
         {"killer1"},
         {"killer2"},
         1},
        {"remove by id takes exactly that listener, once",
         [](Bench& b) {
             const ListenerId a = b.signal.Add(b.Record("a"));
             b.signal.Add(b.Record("b"));
             EXPECT_TRUE(b.signal.Remove(a));
             EXPECT_FALSE(b.signal.Remove(a));
             EXPECT_FALSE(b.signal.Remove(ListenerId{0}));
         },
         {"b1"},
         {"b2"},
         1},
        {"a copy (a spawned template) starts with no listeners",
         [](Bench& b) {
             Signal<int> original;
             original.Add(b.Record("original"));
             // Covers assignment, and the next line copy construction. Had the listener come
             // along, the notifications would record "original1" and "original2".
             b.signal = original;
             Signal<int> copy(original);
             EXPECT_EQ(copy.Count(), 0u);
         },
         {},
         {},
         0},
    };
    for (const Case& c : cases) {
        Bench b;
        c.arrange(b);
        // Cleared before each notification, so each comparison sees that round alone.
        b.calls.clear();
        b.signal.Notify(1);
        EXPECT_EQ(b.calls, c.first) << c.what;
        b.calls.clear();
        b.signal.Notify(2);
        EXPECT_EQ(b.calls, c.second) << c.what;
        EXPECT_EQ(b.signal.Count(), c.countAfter) << c.what;
    }
}

}  // namespace
