/*
 * Registers the mission-group button component, which only holds authored references.
 */
#include "campaign/MissionGroupController.h"

#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(MissionGroupController)
