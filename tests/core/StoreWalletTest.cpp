/*
 * Sums go through StoreWallet::Earn for both currencies, first with null counters and then with
 * live CoinManager and DiamondManager components, and the totals and the reported balances must
 * both come out clamped to the int32 range. The totals sit in GlobalValue, not in a fixture, so
 * each test sets them before it calls StoreWallet. A second test reaches the same ceiling through
 * Pay.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/CoinManager.h"
#include "core/DiamondManager.h"
#include "core/GlobalValue.h"
#include "core/StoreWallet.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"

namespace {

struct SumCase {
    int32_t balance;
    int32_t amount;
    int32_t expected;
};

// Balances are held to the int32 range both ways instead of wrapping (which is also
// undefined behaviour the sanitizer build reports), with a live counter and without.
class StoreWalletTest : public ::testing::TestWithParam<SumCase> {
protected:
    Engine engine;
};

TEST_P(StoreWalletTest, EarningsSaturateInBothCurrenciesWithAndWithoutCounters) {
    const SumCase c = GetParam();
    for (bool counters : {false, true}) {
        // Undoes what the pass before added: without this, {100, 50} would start its second pass
        // at 150 and end at 200.
        GlobalValue::SetTotalCash(c.balance);
        GlobalValue::SetTotalGold(c.balance);
        CoinManager* coins = counters ? GameObject::Create("Coins")->AddComponent<CoinManager>() : nullptr;
        DiamondManager* diamonds =
            counters ? GameObject::Create("Diamonds")->AddComponent<DiamondManager>() : nullptr;
        StoreWallet::Earn(coins, c.amount);
        StoreWallet::Earn(diamonds, c.amount);
        EXPECT_EQ(GlobalValue::TotalCash(), c.expected) << c.balance << " + " << c.amount;
        EXPECT_EQ(GlobalValue::TotalGold(), c.expected) << c.balance << " + " << c.amount;
        EXPECT_EQ(StoreWallet::Balance(coins), c.expected);
        EXPECT_EQ(StoreWallet::Balance(diamonds), c.expected);
    }
}

// INT32_MAX - 1 plus 1 lands exactly on the limit, while INT32_MIN + 5 minus 100 must stop at the
// bottom.
INSTANTIATE_TEST_SUITE_P(Sums, StoreWalletTest,
                         ::testing::Values(SumCase{100, 50, 150}, SumCase{INT32_MAX - 10, 2000, INT32_MAX},
                                           SumCase{INT32_MAX, INT32_MAX, INT32_MAX},
                                           SumCase{INT32_MAX - 1, 1, INT32_MAX}, SumCase{-5, 10, 5},
                                           SumCase{INT32_MIN + 5, -100, INT32_MIN}, SumCase{0, 0, 0}));

// A negative price (an authored refund) pays out, held at the top of the range.
TEST(StoreWalletPrice, NegativePriceNearTheTopSaturates) {
    Engine engine;
    GlobalValue::SetTotalCash(INT32_MAX - 3);
    GlobalValue::SetTotalGold(INT32_MAX);
    EXPECT_TRUE(StoreWallet::Pay(static_cast<CoinManager*>(nullptr), -10));
    // The cast gives the null a type, which picks the currency. INT32_MIN has no positive int32
    // counterpart, so negating this price in 32 bits would overflow.
    EXPECT_TRUE(StoreWallet::Pay(static_cast<DiamondManager*>(nullptr), INT32_MIN));
    EXPECT_EQ(GlobalValue::TotalCash(), INT32_MAX);
    EXPECT_EQ(GlobalValue::TotalGold(), INT32_MAX);
}

}  // namespace
