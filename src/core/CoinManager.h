#pragma once
#include <cstdint>

#include "core/CurrencyCounter.h"
#include "core/GlobalValue.h"

// The coin balance, saved as "TotalCash".
class CoinManager : public CurrencyCounter {
public:
    static constexpr SavedTotal kSavedTotal{&GlobalValue::TotalCash, &GlobalValue::SetTotalCash};

    CoinManager() : CurrencyCounter(kSavedTotal) {}

    int32_t Coin() const { return Balance(); }
    void SetCoin(int32_t coin) { SetBalance(coin); }
    void OnCoinChanged() { OnBalanceChanged(); }
    Signal<int32_t>& CoinChanged() { return BalanceChanged(); }
};
