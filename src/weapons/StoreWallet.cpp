/*
 * Reads a balance and writes the reduced one back to the same place, the live counter or, when
 * that is null, the saved total.
 */
#include "weapons/StoreWallet.h"

#include "core/CoinManager.h"
#include "core/DiamondManager.h"
#include "core/GlobalValue.h"

int32_t StoreWallet::Coins(const CoinManager* counter) {
    return counter ? counter->Coin() : GlobalValue::TotalCash();
}

int32_t StoreWallet::Diamonds(const DiamondManager* counter) {
    return counter ? counter->Diamond() : GlobalValue::TotalGold();
}

bool StoreWallet::PayCoins(CoinManager* counter, int32_t price) {
    const int32_t balance = Coins(counter);
    // A price equal to the balance passes: 500 out of 500 leaves 0.
    if (balance < price) return false;
    if (counter)
        counter->SetCoin(balance - price);
    else
        GlobalValue::SetTotalCash(balance - price);
    return true;
}

bool StoreWallet::PayDiamonds(DiamondManager* counter, int32_t price) {
    const int32_t balance = Diamonds(counter);
    // Tested before any write, so a refused payment leaves the balance alone.
    if (balance < price) return false;
    if (counter)
        counter->SetDiamond(balance - price);
    else
        GlobalValue::SetTotalGold(balance - price);
    return true;
}
