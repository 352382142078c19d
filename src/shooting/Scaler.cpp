/*
 * Registers the empty Scaler type with the component registry.
 */
#include "shooting/Scaler.h"

#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(Scaler)
