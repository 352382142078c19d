#pragma once
#include <cstdint>

#include "core/CurrencyCounter.h"

// Every change to the balances: store prices charged, gifts and rewards paid. Through the
// live counter when there is one, so the top panel updates and the counter's cached
// balance stays right; otherwise straight through the saved total. A price is charged
// only when the balance reaches it; nothing changes otherwise. Sums are held to the int32
// range: a balance near the top stays at the top instead of wrapping negative.
//
// The currency is the counter's type (CoinManager, DiamondManager), so a caller with no
// live counter passes a null pointer of that type.
class StoreWallet {
public:
    template <class Counter>
    static int32_t Balance(const Counter* counter) {
        return Balance(counter, Counter::kSavedTotal);
    }
    // True when charged.
    template <class Counter>
    static bool Pay(Counter* counter, int32_t price) {
        return Pay(counter, Counter::kSavedTotal, price);
    }
    // Adds `amount` (a negative one takes it away, held at the bottom of the range).
    template <class Counter>
    static void Earn(Counter* counter, int32_t amount) {
        Earn(counter, Counter::kSavedTotal, amount);
    }

private:
    static int32_t Balance(const CurrencyCounter* counter, const SavedTotal& saved);
    static bool Pay(CurrencyCounter* counter, const SavedTotal& saved, int32_t price);
    static void Earn(CurrencyCounter* counter, const SavedTotal& saved, int32_t amount);
    static void Set(CurrencyCounter* counter, const SavedTotal& saved, int32_t balance);
};
