#pragma once
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

// The saved total a counter caches, through the game's preference facade.
struct SavedTotal {
    int32_t (*read)();
    void (*write)(int32_t);
};

// A cached balance: read from its saved total when created, written through on every
// change, and announced to listeners (even when unchanged). No range check. The coin and
// diamond counters are this with their own saved key and the names the game gives them.
class CurrencyCounter : public Component {
public:
    void OnCreate() override;

    int32_t Balance() const { return balance_; }
    void SetBalance(int32_t v);
    // Tells every listener the current balance without changing it.
    void OnBalanceChanged();
    // Listeners keep the id Add returned to remove themselves.
    Signal<int32_t>& BalanceChanged() { return balanceChanged_; }

protected:
    explicit CurrencyCounter(const SavedTotal& saved) : saved_(saved) {}

private:
    SavedTotal saved_;
    int32_t balance_ = 0;
    Signal<int32_t> balanceChanged_;
};

// The names each counter's callers use (Coin(), SetCoin(), OnCoinChanged(), CoinChanged() and
// the same for Diamond), written once so that the two counters cannot drift apart.
#define SNIPER_CURRENCY_NAMES(Name)                      \
    int32_t Name() const { return Balance(); }           \
    void Set##Name(int32_t value) { SetBalance(value); } \
    void On##Name##Changed() { OnBalanceChanged(); }     \
    Signal<int32_t>& Name##Changed() { return BalanceChanged(); }
