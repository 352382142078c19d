/*
 * Keeps the coin balance in memory next to its saved copy and tells listeners about it.
 */
#include "core/CoinManager.h"

#include "core/GlobalValue.h"
#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(CoinManager)

void CoinManager::OnCreate() { _coin = GlobalValue::TotalCash(); }

// Memory and store are both updated before the notification, so a listener reading either one
// finds the new balance.
void CoinManager::SetCoin(int32_t v) {
    _coin = v;
    GlobalValue::SetTotalCash(v);
    CoinChanged.Notify(_coin);
}

void CoinManager::OnCoinChanged() { CoinChanged.Notify(_coin); }

void CoinManager::AddCoinChanged(Component* receiver, std::string handlerName, CoinDelegate fn) {
    CoinChanged.Add(receiver, std::move(handlerName), std::move(fn));
}

void CoinManager::RemoveCoinChanged(const Component* receiver, std::string_view handlerName) {
    CoinChanged.Remove(receiver, handlerName);
}
