/*
 * Registers CharacterSelection as an asset type rather than a component.
 */
#include "weapons/CharacterSelection.h"

#include "platform/content/AssetRegistry.h"

SNIPER_ASSET(CharacterSelection)
