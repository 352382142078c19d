/*
 * Checks the counters that hold the coin and diamond balances. A counter loads its balance from
 * GlobalValue once, when it is created, and later reads come from its own copy. A write changes
 * that copy, stores it and calls the listeners with the new value, in the order they were added.
 * Each listener is tied to a component, so the tests add them on windows and record the calls in a
 * shared list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/CoinManager.h"
#include "core/DiamondManager.h"
#include "core/GlobalValue.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"

namespace {

class Window : public Component {};

class CoinManagerTest : public ::testing::Test {
protected:
    // The balance is loaded as the component is added, so a test must store its starting value
    // before this call.
    CoinManager* MakeCounter() { return GameObject::Create("Scripts")->AddComponent<CoinManager>(); }
    Window* MakeWindow() { return GameObject::Create("Window")->AddComponent<Window>(); }

    Engine engine;
    std::vector<std::string> calls;
};

TEST_F(CoinManagerTest, FreshCounterOnFreshInstallReadsZero) { EXPECT_EQ(MakeCounter()->Coin(), 0); }

TEST_F(CoinManagerTest, ReadsTheSavedBalanceOnlyWhenCreated) {
    GlobalValue::SetTotalCash(500);
    CoinManager* coins = MakeCounter();
    EXPECT_EQ(coins->Coin(), 500);
    GlobalValue::SetTotalCash(100);  // a write that bypasses the counter...
    EXPECT_EQ(coins->Coin(), 500);
    // Counts from the counter's own 500, not the stored 100, so 450 is saved.
    coins->SetCoin(coins->Coin() - 50);  // ...is overwritten by the next counter write
    EXPECT_EQ(GlobalValue::TotalCash(), 450);
    EXPECT_EQ(MakeCounter()->Coin(), 450);
}

TEST_F(CoinManagerTest, WriteWithNoListenersStillSaves) {
    MakeCounter()->SetCoin(-20);  // no range check
    EXPECT_EQ(Preferences::Store().GetInt("TotalCash"), -20);
}

TEST_F(CoinManagerTest, WriteCallsEveryListenerInOrderEvenWhenUnchanged) {
    CoinManager* coins = MakeCounter();
    Window* w = MakeWindow();
    coins->CoinChanged().Add(w, [&](int32_t c) { calls.push_back("first " + std::to_string(c)); });
    coins->CoinChanged().Add(w, [&](int32_t c) { calls.push_back("second " + std::to_string(c)); });
    // The balance is already 0, and the listeners are called all the same.
    coins->SetCoin(0);
    coins->OnCoinChanged();
    EXPECT_EQ(calls, (std::vector<std::string>{"first 0", "second 0", "first 0", "second 0"}));
}

TEST_F(CoinManagerTest, RemovalTakesExactlyTheListenerOfThatId) {
    CoinManager* coins = MakeCounter();
    Window* w = MakeWindow();
    coins->CoinChanged().Add(w, [&](int32_t) { calls.push_back("a"); });
    const ListenerId b = coins->CoinChanged().Add(w, [&](int32_t) { calls.push_back("b"); });
    EXPECT_TRUE(coins->CoinChanged().Remove(b));
    EXPECT_FALSE(coins->CoinChanged().Remove(b));
    coins->SetCoin(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(CoinManagerTest, ChangesDuringANotificationTakeEffectFromTheNextOne) {
    CoinManager* coins = MakeCounter();
    Window* self = MakeWindow();
    Window* other = MakeWindow();
    Window* late = MakeWindow();
    // Both ids are declared ahead because the first listener captures them by reference and is
    // added before otherId gets its value.
    ListenerId selfId = 0, otherId = 0;
    selfId = coins->CoinChanged().Add(self, [&](int32_t) {
        calls.push_back("self");
        coins->CoinChanged().Remove(selfId);
        coins->CoinChanged().Remove(otherId);
        coins->CoinChanged().Add(late, [&](int32_t) { calls.push_back("late"); });
    });
    otherId = coins->CoinChanged().Add(other, [&](int32_t) { calls.push_back("other"); });
    // The round in progress keeps the listeners it began with: "other" still runs though just
    // removed, and "late" waits for the next write.
    coins->SetCoin(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "other"}));
    calls.clear();
    coins->SetCoin(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST_F(CoinManagerTest, ListenersOfDestroyedWindowsAreSkipped) {
    CoinManager* coins = MakeCounter();
    Window* w = MakeWindow();
    coins->CoinChanged().Add(w, [&](int32_t) { calls.push_back("gone"); });
    GameObject::Destroy(w->gameObject());
    // The step completes the destruction; the listener is then skipped without ever having been
    // removed.
    engine.Step(Time::kFixedStep);
    coins->SetCoin(3);
    EXPECT_TRUE(calls.empty());
}

// Diamonds are stored as TotalGold and coins as TotalCash, so a diamond write must leave the cash
// at 0.
TEST_F(CoinManagerTest, DiamondsSaveToTotalGoldAndNotify) {
    GlobalValue::SetTotalGold(7);
    DiamondManager* diamonds = GameObject::Create("Scripts")->AddComponent<DiamondManager>();
    EXPECT_EQ(diamonds->Diamond(), 7);
    diamonds->DiamondChanged().Add(MakeWindow(), [&](int32_t d) { calls.push_back(std::to_string(d)); });
    diamonds->SetDiamond(2);
    EXPECT_EQ(GlobalValue::TotalGold(), 2);
    EXPECT_EQ(GlobalValue::TotalCash(), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"2"}));
}

}  // namespace
