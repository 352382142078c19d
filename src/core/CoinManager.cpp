/*
 * Registers the coin counter as a component; CurrencyCounter does the work.
 */
#include "core/CoinManager.h"

#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(CoinManager)
