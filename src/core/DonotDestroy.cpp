/*
 * Asks the engine to keep this object when scenes change.
 */
#include "core/DonotDestroy.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

SNIPER_COMPONENT(DonotDestroy)

void DonotDestroy::OnStart() { GameObject::DontDestroyOnLoad(gameObject()); }
