#pragma once
#include <cstdint>

#include "platform/engine/Fields.h"

// The role of a panel run by PanelManager.
enum class WindowType : int32_t { Pause = 0, LevelUp = 1, LevelFail = 2 };
SNIPER_ENUM_NAMES(WindowType, "Pause", "LevelUp", "LevelFail")
