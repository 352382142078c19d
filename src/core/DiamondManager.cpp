/*
 * Holds the gold balance in memory, mirrors it to the store and announces it to listeners.
 */
#include "core/DiamondManager.h"

#include "core/GlobalValue.h"
#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(DiamondManager)

void DiamondManager::OnCreate() { _diamond = GlobalValue::TotalGold(); }

// Listeners are called last, when Diamond() and the saved total already agree on the new value.
void DiamondManager::SetDiamond(int32_t v) {
    _diamond = v;
    GlobalValue::SetTotalGold(v);
    DiamondChanged.Notify(_diamond);
}

void DiamondManager::OnDiamondChanged() { DiamondChanged.Notify(_diamond); }

void DiamondManager::AddDiamondChanged(Component* receiver, std::string handlerName, DiamondDelegate fn) {
    DiamondChanged.Add(receiver, std::move(handlerName), std::move(fn));
}

void DiamondManager::RemoveDiamondChanged(const Component* receiver, std::string_view handlerName) {
    DiamondChanged.Remove(receiver, handlerName);
}
