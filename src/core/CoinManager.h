#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

// The coin balance: read from the saved "TotalCash" when created, written through on
// every change, and announced to listeners (even when unchanged). No range check.
class CoinManager : public Component {
public:
    using CoinDelegate = std::function<void(int32_t coin)>;

    void OnCreate() override;

    int32_t Coin() const { return _coin; }
    void SetCoin(int32_t v);
    // Tells every listener the current balance without changing it.
    void OnCoinChanged();

    // `handlerName` names the receiver's handler; removal needs the same receiver and name.
    void AddCoinChanged(Component* receiver, std::string handlerName, CoinDelegate fn);
    void RemoveCoinChanged(const Component* receiver, std::string_view handlerName);

private:
    int32_t _coin = 0;
    Signal<int32_t> CoinChanged;
};
