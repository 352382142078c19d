#pragma once
#include <cstdint>

#include "platform/engine/Fields.h"

// The front-end windows, as the screen state names them. Values are stable: they are
// authored and compared as integers.
enum class Screens : int32_t {
    Splash = 0,
    Menu = 1,
    Adventure = 2,
    Settings = 3,
    Store = 4,
    WeaponCategory = 5,
    WeaponSelection = 6,
    MapSelection = 7,
    MissionGroups = 8,
};
SNIPER_ENUM_NAMES(Screens, "Splash", "Menu", "Adventure", "Settings", "Store", "WeaponCategory",
                  "WeaponSelection", "MapSelection", "MissionGroups")
