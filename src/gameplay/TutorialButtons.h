#pragma once
#include "platform/engine/Fields.h"

// The controls the tutorial teaches, one step each.
enum class TutorialButtons { LookTrack = 0, FireBtn = 1, Reload = 2, GunChange = 3 };
SNIPER_ENUM_NAMES(TutorialButtons, "LookTrack", "FireBtn", "Reload", "GunChange")
