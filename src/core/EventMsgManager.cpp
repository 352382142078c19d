/*
 * Dispose destroys the whole game object, not just this component.
 */
#include "core/EventMsgManager.h"

#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(EventMsgManager)

void EventMsgManager::Dispose() { GameObject::Destroy(gameObject()); }
