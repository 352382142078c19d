#pragma once
#include "core/CurrencyCounter.h"
#include "core/GlobalValue.h"

// The gold balance, shown to the player as diamonds, saved as "TotalGold".
class DiamondManager : public CurrencyCounter {
public:
    static constexpr SavedTotal kSavedTotal{&GlobalValue::TotalGold, &GlobalValue::SetTotalGold};

    DiamondManager() : CurrencyCounter(kSavedTotal) {}
    SNIPER_CURRENCY_NAMES(Diamond)
};
