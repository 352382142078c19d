/*
 * Ties the shared currency counter to the coin total's getter and setter, and adds coin-named
 * accessors.
 */
#pragma once
#include "core/CurrencyCounter.h"
#include "core/GlobalValue.h"

// The coin balance, saved as "TotalCash".
class CoinManager : public CurrencyCounter {
public:
    static constexpr SavedTotal kSavedTotal{&GlobalValue::TotalCash, &GlobalValue::SetTotalCash};

    CoinManager() : CurrencyCounter(kSavedTotal) {}
    SNIPER_CURRENCY_NAMES(Coin)
};
