#pragma once
#include <cstdint>

#include "core/CurrencyCounter.h"
#include "core/GlobalValue.h"

// The gold balance, shown to the player as diamonds, saved as "TotalGold".
class DiamondManager : public CurrencyCounter {
public:
    static constexpr SavedTotal kSavedTotal{&GlobalValue::TotalGold, &GlobalValue::SetTotalGold};

    DiamondManager() : CurrencyCounter(kSavedTotal) {}

    int32_t Diamond() const { return Balance(); }
    void SetDiamond(int32_t diamond) { SetBalance(diamond); }
    void OnDiamondChanged() { OnBalanceChanged(); }
    Signal<int32_t>& DiamondChanged() { return BalanceChanged(); }
};
