/*
 * Registers the CharacterButton component, whose fields are listed in its header.
 */
#include "weapons/CharacterButton.h"

#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(CharacterButton)
