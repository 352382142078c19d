#pragma once
#include <cstdint>

#include "platform/engine/Fields.h"

// The role of a PopupGameplay window.
enum class Popup : int32_t { Pause = 0, LevelUp = 1, LevelFail = 2 };
SNIPER_ENUM_NAMES(Popup, "Pause", "LevelUp", "LevelFail")
