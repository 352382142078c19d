#pragma once
#include <cstdint>

class CoinManager;
class DiamondManager;

// Every change to the balances: store prices charged, gifts and rewards paid. Through the
// live counter when there is one, so the top panel updates and the counter's cached
// balance stays right; otherwise straight through the saved totals. A price is charged
// only when the balance reaches it; nothing changes otherwise. Sums are held to the int32
// range: a balance near the top stays at the top instead of wrapping negative.
class StoreWallet {
public:
    static int32_t Coins(const CoinManager* counter);
    static int32_t Diamonds(const DiamondManager* counter);
    // True when charged.
    static bool PayCoins(CoinManager* counter, int32_t price);
    static bool PayDiamonds(DiamondManager* counter, int32_t price);
    // Adds `amount` (a negative one takes it away, held at the bottom of the range).
    static void EarnCoins(CoinManager* counter, int32_t amount);
    static void EarnDiamonds(DiamondManager* counter, int32_t amount);

private:
    static void SetCoins(CoinManager* counter, int32_t balance);
    static void SetDiamonds(DiamondManager* counter, int32_t balance);
};
