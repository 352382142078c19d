/*
 * Reads a balance, works out the new one within int32 and writes it back through the same counter
 * or saved total it was read from.
 */
#include "core/StoreWallet.h"

#include "platform/math/Math.h"

int32_t StoreWallet::Balance(const CurrencyCounter* counter, const SavedTotal& saved) {
    return counter ? counter->Balance() : saved.read();
}

bool StoreWallet::Pay(CurrencyCounter* counter, const SavedTotal& saved, int32_t price) {
    const int32_t balance = Balance(counter, saved);
    // A price equal to the balance passes: 50 against 50 leaves 0, while 51 returns before
    // anything is written.
    if (balance < price) return false;
    Set(counter, saved, Math::SaturatingSub(balance, price));
    return true;
}

void StoreWallet::Earn(CurrencyCounter* counter, const SavedTotal& saved, int32_t amount) {
    Set(counter, saved, Math::SaturatingAdd(Balance(counter, saved), amount));
}

void StoreWallet::Set(CurrencyCounter* counter, const SavedTotal& saved, int32_t balance) {
    if (counter)
        counter->SetBalance(balance);
    else
        saved.write(balance);
}
