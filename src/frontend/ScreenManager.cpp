#include "frontend/ScreenManager.h"

#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(ScreenManager)
