#pragma once
#include <cstdint>

#include "platform/engine/Fields.h"

// How a customization category applies: Muzzle and Sight show attachment objects,
// Texture puts skins on the model. The name is part of the saved keys.
enum class CustomizableType : int32_t { Muzzle = 0, Sight = 1, Texture = 2 };
SNIPER_ENUM_NAMES(CustomizableType, "Muzzle", "Sight", "Texture")
