/*
 * Loads the balance on creation, then stores each new value before listeners hear it.
 */
#include "core/CurrencyCounter.h"

void CurrencyCounter::OnCreate() { balance_ = saved_.read(); }

void CurrencyCounter::SetBalance(int32_t v) {
    balance_ = v;
    saved_.write(v);
    balanceChanged_.Notify(balance_);
}

void CurrencyCounter::OnBalanceChanged() { balanceChanged_.Notify(balance_); }
