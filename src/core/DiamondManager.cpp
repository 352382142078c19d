/*
 * Registers the diamond counter as a component; CurrencyCounter does the work.
 */
#include "core/DiamondManager.h"

#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(DiamondManager)
