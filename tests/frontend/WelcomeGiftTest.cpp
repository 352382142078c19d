/*
 * Pays a gift of 2000 coins and 40 diamonds on the first frame and checks where it lands: in the
 * live counters when they exist, otherwise in the saved totals. Each MakeGift acts as one start of
 * the game over the same preferences.
 */
#include "FrontEndFixture.h"
#include "core/CoinManager.h"
#include "core/DiamondManager.h"
#include "core/GlobalValue.h"
#include "frontend/WelcomeGift.h"

namespace {

class WelcomeGiftTest : public FrontEndFixture {
protected:
    void MakeGift() {
        auto gift = std::make_unique<WelcomeGift>();
        gift->coins = 2000;
        gift->diamonds = 40;
        GameObject::Create("MainScripts")->AddComponent(std::move(gift));
    }
};

TEST_F(WelcomeGiftTest, PaidOncePerInstallThroughTheLiveCounters) {
    GameObject* scripts = GameObject::Create("Counters");
    CoinManager* coins = scripts->AddComponent<CoinManager>();
    DiamondManager* diamonds = scripts->AddComponent<DiamondManager>();
    int heard = 0;
    coins->CoinChanged().Add(coins, [&](int32_t) { ++heard; });
    MakeGift();
    Frame();
    EXPECT_EQ(coins->Coin(), 2000);
    EXPECT_EQ(diamonds->Diamond(), 40);
    // The whole gift arrives as one change, not one for each coin.
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(GlobalValue::TotalCash(), 2000);

    MakeGift();  // the next start of the game
    Frame();
    // Still 2000, not 4000: the second start pays nothing.
    EXPECT_EQ(coins->Coin(), 2000);
    EXPECT_EQ(GlobalValue::TotalGold(), 40);
}

TEST_F(WelcomeGiftTest, WithoutCountersTheGiftGoesIntoTheSavedTotals) {
    GlobalValue::SetTotalCash(5);
    MakeGift();
    Frame();
    // The gift is added to the saved balance, 5 + 2000, and doesn't replace it.
    EXPECT_EQ(GlobalValue::TotalCash(), 2005);
    EXPECT_EQ(GlobalValue::TotalGold(), 40);
}

// A balance near the top (a hand edit, or a long career) stays at the top.
TEST_F(WelcomeGiftTest, GiftOnABalanceNearTheTopSaturates) {
    // Adding 2000 here would pass the limit by 1900 and overflow an int32_t, so the sum must be
    // capped.
    GlobalValue::SetTotalCash(INT32_MAX - 100);
    GlobalValue::SetTotalGold(INT32_MAX);
    MakeGift();
    Frame();
    EXPECT_EQ(GlobalValue::TotalCash(), INT32_MAX);
    EXPECT_EQ(GlobalValue::TotalGold(), INT32_MAX);
}

}  // namespace
