#pragma once
#include <cstdint>

class CoinManager;
class DiamondManager;

// Charges store prices. Through the live counter when there is one, so the top panel
// updates and the counter's cached balance stays right; otherwise straight through the
// saved totals. A price is charged only when the balance reaches it; nothing changes
// otherwise.
class StoreWallet {
public:
    static int32_t Coins(const CoinManager* counter);
    static int32_t Diamonds(const DiamondManager* counter);
    // True when charged.
    static bool PayCoins(CoinManager* counter, int32_t price);
    static bool PayDiamonds(DiamondManager* counter, int32_t price);
};
