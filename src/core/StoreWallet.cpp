/*
 * Both currencies follow one path: read the balance from the counter or, when that is null, from
 * the saved total, compute the new value with saturating arithmetic, and write it back to the same
 * place. Coins fall back to TotalCash and diamonds to TotalGold.
 */
#include "core/StoreWallet.h"

#include "core/CoinManager.h"
#include "core/DiamondManager.h"
#include "core/GlobalValue.h"
#include "platform/math/Math.h"

int32_t StoreWallet::Coins(const CoinManager* counter) {
    return counter ? counter->Coin() : GlobalValue::TotalCash();
}

int32_t StoreWallet::Diamonds(const DiamondManager* counter) {
    return counter ? counter->Diamond() : GlobalValue::TotalGold();
}

bool StoreWallet::PayCoins(CoinManager* counter, int32_t price) {
    const int32_t balance = Coins(counter);
    // A balance equal to the price is enough: 50 against 50 charges and leaves 0, while 49 returns
    // false before anything is written.
    if (balance < price) return false;
    SetCoins(counter, Math::SaturatingSub(balance, price));
    return true;
}

bool StoreWallet::PayDiamonds(DiamondManager* counter, int32_t price) {
    const int32_t balance = Diamonds(counter);
    if (balance < price) return false;
    SetDiamonds(counter, Math::SaturatingSub(balance, price));
    return true;
}

void StoreWallet::EarnCoins(CoinManager* counter, int32_t amount) {
    // With a balance of 2147483640 and an amount of 100, the stored result is 2147483647.
    SetCoins(counter, Math::SaturatingAdd(Coins(counter), amount));
}

void StoreWallet::EarnDiamonds(DiamondManager* counter, int32_t amount) {
    SetDiamonds(counter, Math::SaturatingAdd(Diamonds(counter), amount));
}

void StoreWallet::SetCoins(CoinManager* counter, int32_t balance) {
    if (counter)
        counter->SetCoin(balance);
    else
        GlobalValue::SetTotalCash(balance);
}

void StoreWallet::SetDiamonds(DiamondManager* counter, int32_t balance) {
    if (counter)
        counter->SetDiamond(balance);
    else
        GlobalValue::SetTotalGold(balance);
}
